#pragma once
// The numbered pictures that a decoder makes of one block, as the command
// line's export and the whole-game export write them: the pictures of an
// image decoder, and each further kind's own (the background, object images
// and z-planes of a room, the cels of a costume, the frames of a video, the
// steps of a costume animation).
#include "uCostumeAnimation.h"
#include "uDecodedImage.h"

#include <memory>
#include <string>

class TPictureSource {
public:
    virtual ~TPictureSource() = default;
    virtual int32_t Count() = 0;
    // Picture number (0 <= number < Count()).
    virtual TDecodedImage Image(int32_t number) = 0;
    // What the pictures are called in messages ("images", "cels", "frames").
    virtual std::string Noun() const { return "images"; }
    // What one of them is called ("image", "cel", "frame").
    virtual std::string OneNoun() const { return "image"; }
};

// The pictures of that decoder, or null when its kind makes none.
std::unique_ptr<TPictureSource> MakePictureSource(TDecoder &decoder, const std::string &fileName, TBlock &block);

// The steps of animation n of a costume, each composed from its limbs' cels
// (see ComposeAnimation); cels that cannot be drawn are told to failed.
// Raises EDecoderError for an animation the costume does not have.
std::unique_ptr<TPictureSource> MakeAnimationSource(TCostumeDecoder &decoder, const std::string &fileName,
                                                     TBlock &block, int32_t animationNumber,
                                                     const TPictureFailure &failed);
