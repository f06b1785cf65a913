/*
 * Recognises RIFF wave and AIFF blocks by their first twelve bytes, turns their bytes into a
 * decoded sound with ReadWaveFile, and hands the same bytes back unchanged as the stored file.
 */
#include "decoderWave.h"

#include "uLogger.h"
#include "uWaveFile.h"

std::string TWaveDecoder::GetDisplayName(TBlock &)
{
    return "Wave File";
}

bool TWaveDecoder::CanDecode(const std::string &fileName, TBlock &block)
{
    const std::vector<uint8_t> head = ReadBytes(fileName, block.Offset, 12);
    if (!IsRiffWave(head) && !IsAiff(head))
        return false;
    // The header of a packed wave sits after the map, inside the same entry.
    if (block.Parent && block.Parent->Offset < block.Offset) {
        const std::vector<uint8_t> map = ReadBytes(fileName, block.Parent->Offset, 4);
        // The size is checked because a read near the end of the file may give fewer than four
        // bytes; without a full tag the block counts as unpacked.
        if (map.size() == 4 && std::string(map.begin(), map.end()) == "MCMP")
            return false;
    }
    return true;
}

TDecodedSound TWaveDecoder::DecodeSound(const std::string &fileName, TBlock &block, int32_t)
{
    return ReadWaveFile(ReadBlock(fileName, block), [this](const std::string &message) { Ctx.Log.Warning(message); });
}

std::vector<uint8_t> TWaveDecoder::StoredFile(const std::string &fileName, TBlock &block, int32_t)
{
    return ReadBlock(fileName, block);
}
