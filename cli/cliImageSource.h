#pragma once
// The numbered pictures that a decoder makes of one block, as export writes
// them: the pictures of an image decoder, and each further kind's own (the
// cels of a costume, the frames of a video).
#include "uDecodedImage.h"

#include <memory>
#include <string>

class TCliImageSource {
public:
    virtual ~TCliImageSource() = default;
    virtual int32_t Count() = 0;
    // Picture number (0 <= number < Count()).
    virtual TDecodedImage Image(int32_t number) = 0;
    // What the pictures are called in messages ("images", "cels", "frames").
    virtual std::string Noun() const { return "images"; }
};

// The pictures of that decoder, or null when its kind makes none.
std::unique_ptr<TCliImageSource> MakeImageSource(TDecoder &decoder, const std::string &fileName, TBlock &block);
