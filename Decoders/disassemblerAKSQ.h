#pragma once
// The actor sequence programs of the later costumes ("AKSQ") as a listing:
// one line per command with its position, its bytes in hex and its text.
#include "uDecoder.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TAKSQDisassembler : public TTextDecoder {
public:
    using TTextDecoder::TTextDecoder;
    bool CanDecode(const std::string &fileName, TBlock &block) override;
    std::string GetDisplayName(TBlock &block) override;
    // Appends the listing of the block's program to lines.
    void Decode(const std::string &fileName, TBlock &block, std::vector<std::string> &lines) override;
};

// The listing of a sequence program (the block's payload). Positions count
// from the payload's start. A command cut short by the end of the program is
// listed with what it has, and a warning is appended in its own line.
std::vector<std::string> ListActorSequence(std::span<const uint8_t> program);
