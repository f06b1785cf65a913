/*
 * Turns the command entries of a script block into a listing, one text line per entry. Run walks
 * the entries with the base class's cursor and passes each to ListingLine, which writes the offset
 * and bytes, then the mnemonic, then the arguments. Both forms of ListingLine take their left-hand
 * columns from one helper, so free text lines up with real commands.
 */
#include "decompilerUndumper.h"

namespace {

// Tokens whose mnemonic names the variable of the first argument ("%s =").
bool namesFirstVariable(uint16_t token)
{
    return (token >= 34 && token <= 39) || (token >= 42 && token <= 45) || (token >= 66 && token <= 71) ||
           (token >= 74 && token <= 79) || (token >= 314 && token <= 316);
}

// Eight bytes take 24 characters and the dots three more, 27 in all, so the widest row still fits
// and leaves a blank.
constexpr size_t kByteColumnWidth = 28;
constexpr uint32_t kShownBytes = 8;

// The offset (at least six digits) and up to eight bytes of the length at
// it, padded to the column where the text starts; made in a buffer of its
// own and appended at once.
void appendOffsetAndBytes(std::string &line, uint32_t offset, uint32_t length, const uint8_t *data,
                          uint32_t dataSize)
{
    static const char hex[] = "0123456789ABCDEF";
    // Ten digits, a space, the byte column and the space after it.
    char text[10 + 1 + kByteColumnWidth + 1];
    // Enough for the largest 32-bit offset, 4294967295. The digits come out lowest first and are
    // copied back in reverse: 1234 is stored as 4321 and written as 001234.
    char digits[10];
    int n = 0;
    for (uint32_t rest = offset; n == 0 || rest; rest /= 10)
        digits[n++] = char('0' + rest % 10);
    char *p = text;
    for (int pad = n; pad < 6; ++pad)
        *p++ = '0';
    while (n)
        *p++ = digits[--n];
    *p++ = ' ';
    char *const columnStart = p;
    const uint32_t shown = length < kShownBytes ? length : kShownBytes;
    // The second test keeps an entry whose length runs past the data from reading beyond it.
    for (uint32_t i = 0; i < shown && offset + i < dataSize; ++i) {
        const uint8_t b = data[offset + i];
        *p++ = ' ';
        *p++ = hex[b >> 4];
        *p++ = hex[b & 15];
    }
    if (length > kShownBytes)
        for (int dot = 0; dot < 3; ++dot)
            *p++ = '.';
    while (p < columnStart + kByteColumnWidth)
        *p++ = ' ';
    *p++ = ' ';
    line.append(text, size_t(p - text));
}

} // namespace

std::string TSCUMMUndumper::ListingLine(uint32_t offset, uint32_t length, const uint8_t *data, uint32_t dataSize,
                                        const std::string &text)
{
    std::string line;
    appendOffsetAndBytes(line, offset, length, data, dataSize);
    return line + text;
}

std::string TSCUMMUndumper::ListingLine(uint32_t offset, const TSCUMMCommandEntry &entry, const uint8_t *data,
                                        uint32_t dataSize)
{
    std::string line;
    line.reserve(80);
    appendOffsetAndBytes(line, offset, entry.Length, data, dataSize);
    const char *mnemonic = SCUMMTokenMnemonic(entry.Token);
    size_t first = 0;
    // The variable goes into the mnemonic, so the argument loop below starts at 1 and does not
    // show it twice.
    if (namesFirstVariable(entry.Token) && !entry.Args.empty() && entry.Args[0].Kind == akVar) {
        std::string named = mnemonic;
        const size_t at = named.find("%s");
        if (at != std::string::npos)
            named.replace(at, 2, VariableText(entry.Args[0]));
        line += named;
        first = 1;
    } else {
        line += mnemonic;
    }
    for (size_t i = first; i < entry.Args.size(); ++i) {
        const TSCUMMArg &arg = entry.Args[i];
        // A kind without a case adds nothing to the line.
        switch (arg.Kind) {
        case akNumber: line += ' '; line += NumberText(arg); break;
        case akList: line += " ["; line += ListText(arg); line += ']'; break;
        case akString: line += ' '; line += StringText(arg); break;
        case akVar: line += ' '; line += VariableText(arg); break;
        default: break;
        }
    }
    return line;
}

void TSCUMMUndumper::Run(uint8_t version)
{
    FVersion = version;
    StartWalk();
    while (FCurrent) {
        // The line is made before NextCommand, which moves the cursor on.
        FOutput.push_back(ListingLine(FCurrentOffset, *FCurrent, FData, FBlockSize));
        NextCommand();
    }
}
