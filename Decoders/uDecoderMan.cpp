/*
 * Keeps the decoders in one list and, for each block type, the positions of its decoders in that
 * list. Registration fills both; a lookup goes from a block's type to numbers, then from a number
 * to the decoder. Entries are not removed, so a number once given out stays valid, but each
 * decoder must live as long as the manager is used.
 */
#include "uDecoderMan.h"

#include "uDecoder.h"

int32_t TDecoderMan::RegisterDecoder(TDecoder &decoder, const std::vector<uint8_t> &blockTypes)
{
    // Taken before the push below, so the number equals the decoder's index in decoders_.
    const int32_t number = DecoderCount();
    for (uint8_t type : blockTypes)
        byType_[type].push_back(number);
    decoders_.push_back(&decoder);
    return number;
}

void TDecoderMan::EnumDecoders(const TBlock &block, const std::function<void(int32_t)> &callback) const
{
    if (!callback || !block.Spec)
        return;
    // A copy, so that a callback may register further decoders safely.
    const std::vector<int32_t> numbers = byType_[block.Spec->Index];
    for (int32_t number : numbers)
        callback(number);
}

std::vector<int32_t> TDecoderMan::DecodersFor(const TBlock &block) const
{
    std::vector<int32_t> numbers;
    EnumDecoders(block, [&numbers](int32_t number) { numbers.push_back(number); });
    return numbers;
}

TDecoder *TDecoderMan::GetDecoder(int32_t number) const
{
    // With two decoders registered, 0 and 1 pass, while -1 and 2 give null.
    if (number < 0 || number >= DecoderCount())
        return nullptr;
    return decoders_[static_cast<size_t>(number)];
}

int32_t TDecoderMan::GetDecoderKind(int32_t number) const
{
    TDecoder *decoder = GetDecoder(number);
    return decoder ? decoder->GetKindNumber() : -1;
}

std::string TDecoderMan::GetDecoderName(int32_t number, TBlock &block) const
{
    TDecoder *decoder = GetDecoder(number);
    return decoder ? decoder->GetDisplayName(block) : std::string();
}
