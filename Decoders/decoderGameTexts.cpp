/*
 * Runs one collector, texts_, over a block for two ends: WriteLines has each text formatted as TSV
 * and handed on at once, while Describe only counts them. Decode is WriteLines with a callback
 * that gathers the lines.
 */
#include "decoderGameTexts.h"

#include "uFileKinds.h"
#include "uGameTextFiles.h"

TGameTextsDecoder::TGameTextsDecoder(const TDecoderContext &context) : TTextDecoder(context), texts_(context) {}

std::string TGameTextsDecoder::GetDisplayName(TBlock &)
{
    return "Texts";
}

void TGameTextsDecoder::Decode(const std::string &fileName, TBlock &block, std::vector<std::string> &lines)
{
    lines.clear();
    WriteLines(fileName, block, [&lines](std::string_view line) { lines.emplace_back(line); });
}

void TGameTextsDecoder::WriteLines(const std::string &fileName, TBlock &block,
                                   const std::function<void(std::string_view)> &write)
{
    TGameTextWriter writer(TGameTextFormat::Tsv, FileNameOf(fileName), write);
    // Must come before the first Write, as the heading line leads the table.
    writer.Begin();
    texts_.Collect(fileName, &block, [&writer](const TGameText &text) { writer.Write(text); });
}

void TGameTextsDecoder::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    out["decoder"] = GetDisplayName(block);
    int64_t count = 0;
    // Counts texts, not lines, so the heading is not included.
    texts_.Collect(fileName, &block, [&count](const TGameText &) { ++count; });
    out["texts"] = count;
}
