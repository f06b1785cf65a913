#pragma once
// Text files of the bundles (scripts in source form, tables, settings) shown
// as they are.
#include "uDecoder.h"

class TPlainTextDecoder : public TTextDecoder {
public:
    using TTextDecoder::TTextDecoder;
    // Every block, except a ".3DO" entry that is a binary model ("LDOM") and
    // an entry of no known type that does not read as text.
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    std::string GetDisplayName(TBlock &block) override;
    void Decode(const std::string &fileName, TBlock &block, std::vector<std::string> &lines) override;
};

// Splits text into lines at CR LF, LF or CR. A terminator ends a line; text
// after the last terminator is one more line.
std::vector<std::string> SplitTextLines(const std::string &text);
