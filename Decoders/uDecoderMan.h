#pragma once
// The decoder manager: which decoders apply to which block types. Decoders
// are numbered 0, 1, 2, ... in registration order; each block type keeps its
// decoders in that order too. The manager lists the decoders, it does not own
// them.
#include "uDVTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TDecoder;

class TDecoderMan {
public:
    TDecoderMan() = default;
    TDecoderMan(const TDecoderMan &) = delete;
    TDecoderMan &operator=(const TDecoderMan &) = delete;

    // Gives the decoder the next number and appends it to the list of each
    // block type number given (a type listed twice gets it twice). Returns
    // the decoder's number.
    int32_t RegisterDecoder(TDecoder &decoder, const std::vector<uint8_t> &blockTypes);

    // Calls callback(decoder number) for every decoder registered for the
    // block's type, in registration order. Nothing for a block without a
    // type, a type with no decoders, or an unset callback.
    void EnumDecoders(const TBlock &block, const std::function<void(int32_t)> &callback) const;
    // The numbers EnumDecoders would give.
    std::vector<int32_t> DecodersFor(const TBlock &block) const;

    // The decoder of that number, or null.
    TDecoder *GetDecoder(int32_t number) const;
    // Its kind number, or -1 for an unknown number.
    int32_t GetDecoderKind(int32_t number) const;
    // Its display name for the block; empty for an unknown number.
    std::string GetDecoderName(int32_t number, TBlock &block) const;

    int32_t DecoderCount() const { return static_cast<int32_t>(decoders_.size()); }

private:
    // Decoder numbers per block type number, in registration order.
    std::array<std::vector<int32_t>, 256> byType_;
    std::vector<TDecoder *> decoders_;
};
