#pragma once
// What the costume decoders share: the list of opened costumes addressed by
// handles, bounded reads of a costume's bytes, and the colours of a costume
// whose palette holds numbers of the room palette.
#include "uDecoder.h"
#include "uErrors.h"
#include "uFormat.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

// Opened costumes addressed by handles (list indexes). Closing empties the
// slot; slots are not reused, so a closed handle stays invalid.
template <class TData>
class TCostumeHandles {
public:
    TDecoderHandle Add(std::unique_ptr<TData> data)
    {
        slots_.push_back(std::move(data));
        return TDecoderHandle(slots_.size() - 1);
    }
    void Close(TDecoderHandle handle)
    {
        if (handle >= 0 && size_t(handle) < slots_.size())
            slots_[size_t(handle)].reset();
    }
    // Raises EDecoderError "Invalid costume handle: %d" for a handle that is
    // not open.
    TData &Get(TDecoderHandle handle) const
    {
        if (handle < 0 || size_t(handle) >= slots_.size() || !slots_[size_t(handle)])
            throw EDecoderError(Format("Invalid costume handle: %d", {handle}));
        return *slots_[size_t(handle)];
    }

private:
    std::vector<std::unique_ptr<TData>> slots_;
};

// Raises EDecoderError "The costume is cut short by the end of the file"
// when fewer bytes than the block's size could be read.
void CheckWholeCostume(const std::vector<uint8_t> &bytes, const TBlock &block);

// Raises EDecoderError when the buffer is smaller than the cel.
void CheckCelBuffer(TPixelBuffer pixels, const TCelInfo &info);

// Little-endian words of a costume's bytes; a word that does not lie wholly
// inside them raises EDecoderError with the message given.
uint16_t CostumeWord(std::span<const uint8_t> bytes, int64_t at, const std::string &whatIsOutside);

// The room colours a costume whose palette holds room colour numbers (map)
// is shown with: those of the room it is stored with (its parent, or the
// "ROOM" beside it), unless they make all its colours alike; then those of
// the first room of the file that does not. A room's colours are its
// "CLUT", else its first "APAL". False when no room has colours.
bool FindCostumeRoomPalette(const TDecoderContext &context, const std::string &fileName, const TBlock &costume,
                            std::span<const uint8_t> map, TPaletteBuffer &palette);

// The colours of a costume whose palette holds room colour numbers: entry i
// is the room colour of number map[i]. Without a room palette the entries
// become a grey ramp, and a warning says so.
TPaletteBuffer MapCostumeColours(std::span<const uint8_t> map, const TPaletteBuffer *roomPalette,
                                 const TLogger &log);
