#include "decompilerUndumper.h"

namespace {

// Tokens whose mnemonic names the variable of the first argument ("%s =").
bool namesFirstVariable(uint16_t token)
{
    return (token >= 34 && token <= 39) || (token >= 42 && token <= 45) || (token >= 66 && token <= 71) ||
           (token >= 74 && token <= 79) || (token >= 314 && token <= 316);
}

constexpr size_t kByteColumnWidth = 28;
constexpr uint32_t kShownBytes = 8;

void appendOffset(std::string &line, uint32_t offset)
{
    char digits[16];
    int n = 0;
    do {
        digits[n++] = char('0' + offset % 10);
        offset /= 10;
    } while (offset);
    for (int pad = n; pad < 6; ++pad)
        line += '0';
    while (n)
        line += digits[--n];
}

// The offset and up to eight bytes of the length at it, padded to the column
// where the text starts.
void appendOffsetAndBytes(std::string &line, uint32_t offset, uint32_t length, const uint8_t *data,
                          uint32_t dataSize)
{
    static const char hex[] = "0123456789ABCDEF";
    appendOffset(line, offset);
    line += ' ';
    const size_t columnStart = line.size();
    const uint32_t shown = length < kShownBytes ? length : kShownBytes;
    for (uint32_t i = 0; i < shown && offset + i < dataSize; ++i) {
        const uint8_t b = data[offset + i];
        line += ' ';
        line += hex[b >> 4];
        line += hex[b & 15];
    }
    if (length > kShownBytes)
        line += "...";
    if (line.size() - columnStart < kByteColumnWidth)
        line.append(kByteColumnWidth - (line.size() - columnStart), ' ');
    line += ' ';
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
        FOutput.push_back(ListingLine(FCurrentOffset, *FCurrent, FData, FBlockSize));
        NextCommand();
    }
}
