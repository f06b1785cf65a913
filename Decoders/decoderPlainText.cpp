/*
 * Decides which blocks can be shown as text, and splits the bytes of such a block into lines
 * without converting characters.
 */
#include "decoderPlainText.h"

#include "uBlockTypeIndex.h"
#include "uCommonFiles.h"

#include <algorithm>

bool TPlainTextDecoder::CanDecode(const std::string &fileName, TBlock &block)
{
    // Entries of no known type are text when they read as text.
    if (block.Spec && (block.Spec->Index == btUnknown || block.Spec->Index == btDotUnknown)) {
        const int64_t headSize = std::min<int64_t>(block.Size, kCommonFormatHead);
        // Only the head of the entry is read for the guess, though its full size is passed along
        // too.
        return CommonFileFormat(block, ReadBytes(fileName, block.Offset, headSize), block.Size) ==
               TCommonFormat::Text;
    }
    if (!block.Spec || block.Spec->Index != btDot3DO)
        return true;
    // Four bytes are enough to tell a binary model from a text one.
    const std::vector<uint8_t> head = ReadBytes(fileName, block.Offset, 4);
    return std::string(head.begin(), head.end()) != "LDOM";
}

std::string TPlainTextDecoder::GetDisplayName(TBlock &)
{
    return "Text";
}

void TPlainTextDecoder::Decode(const std::string &fileName, TBlock &block, std::vector<std::string> &lines)
{
    const std::vector<uint8_t> bytes = ReadBlock(fileName, block);
    lines = SplitTextLines(std::string(bytes.begin(), bytes.end()));
}

std::vector<std::string> SplitTextLines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        // An empty line is kept: "a", CR LF, LF, "b" gives "a", "" and "b".
        lines.push_back(text.substr(start, i - start));
        i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    // Text that ends in a terminator gets no extra empty line, and empty text gives no lines.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}
