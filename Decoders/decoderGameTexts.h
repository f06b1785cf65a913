#pragma once
// "Texts": every text of a game file, a room or a bundle with its place, one
// line each as the command line's strings writes them in TSV (uGameTexts.h,
// uGameTextFiles.h): a heading line, then file, room, resource, block,
// offset, kind and text separated by tabs.
#include "uDecoder.h"
#include "uGameTexts.h"

class TGameTextsDecoder : public TTextDecoder {
public:
    explicit TGameTextsDecoder(const TDecoderContext &context);

    std::string GetDisplayName(TBlock &block) override;
    void Decode(const std::string &fileName, TBlock &block, std::vector<std::string> &lines) override;
    // Each line handed on as its text is found.
    void WriteLines(const std::string &fileName, TBlock &block,
                    const std::function<void(std::string_view)> &write) override;
    // Adds "texts": how many there are.
    void Describe(const std::string &fileName, TBlock &block, TJson &out) override;

private:
    TGameTexts texts_;
};
