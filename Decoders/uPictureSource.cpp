/*
 * Gives the different kinds of decoder one face, a count and pictures by number. MakePictureSource
 * chooses the adapter by the decoder's actual type, and MakeAnimationSource makes the one for
 * composed animations. Room and costume sources keep a handle open for their whole life; the
 * animation source does all its work in its constructor and lets the handle go. The image source
 * keeps references to the decoder and the block, and the costume source to its decoder, so these
 * must outlive the source.
 */
#include "uPictureSource.h"

#include "uDecodedCel.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uRoomImages.h"
#include "uVideoFrames.h"

namespace {

// Keeps no decoded state: each call hands the file name and block to the decoder again.
class TImageKindSource : public TPictureSource {
public:
    TImageKindSource(TImageDecoder &decoder, const std::string &fileName, TBlock &block)
        : decoder_(decoder), fileName_(fileName), block_(block)
    {
    }
    int32_t Count() override { return decoder_.GetImageCount(fileName_, block_); }
    TDecodedImage Image(int32_t number) override { return DecodeImage(decoder_, fileName_, block_, number); }

private:
    TImageDecoder &decoder_;
    std::string fileName_;
    TBlock &block_;
};

// The room's background, its object images and its z-planes, read through
// a handle held while the source lives.
class TRoomKindSource : public TPictureSource {
public:
    TRoomKindSource(TRoomDecoder &decoder, const std::string &fileName, TBlock &block)
        : room_(decoder, fileName, block), contents_(ReadRoomContents(decoder, room_.Handle())),
          images_(ListRoomImages(contents_))
    {
    }
    int32_t Count() override { return int32_t(images_.size()); }
    TDecodedImage Image(int32_t number) override
    {
        // The size_t cast turns a negative number into a huge one, so at() raises
        // std::out_of_range for it as for one too large.
        return DecodeRoomImage(room_.Decoder(), room_.Handle(), contents_, images_.at(size_t(number)));
    }

private:
    // The order of these members matters, as they are initialised in it: contents_ is read through
    // room_'s handle, and images_ is listed from contents_.
    TOpenedRoom room_;
    TRoomContents contents_;
    std::vector<TRoomImage> images_;
};

// A costume opened while the source lives.
class TOpenedCostume {
public:
    // If Open raises, the destructor does not run, so Close is called only for a handle that was
    // obtained.
    TOpenedCostume(TCostumeDecoder &decoder, const std::string &fileName, TBlock &block)
        : decoder_(decoder), handle_(decoder.Open(fileName, block))
    {
    }
    ~TOpenedCostume() { decoder_.Close(handle_); }
    // A copy would close the same handle a second time.
    TOpenedCostume(const TOpenedCostume &) = delete;
    TOpenedCostume &operator=(const TOpenedCostume &) = delete;

    TCostumeDecoder &Decoder() const { return decoder_; }
    TDecoderHandle Handle() const { return handle_; }
    // Asks the decoder at each call, through the handle that this object keeps open.
    TCostumeInfo Info() const
    {
        TCostumeInfo info;
        decoder_.GetCostumeInfo(handle_, info);
        return info;
    }

private:
    TCostumeDecoder &decoder_;
    TDecoderHandle handle_;
};

// The cels of a costume.
class TCostumeKindSource : public TPictureSource {
public:
    TCostumeKindSource(TCostumeDecoder &decoder, const std::string &fileName, TBlock &block)
        : costume_(decoder, fileName, block)
    {
    }
    int32_t Count() override { return costume_.Info().CelCount; }
    TDecodedImage Image(int32_t number) override
    {
        // The number is passed on as it comes; callers keep it below Count().
        return DecodeCostumeCel(costume_.Decoder(), costume_.Handle(), number);
    }
    std::string Noun() const override { return "cels"; }
    std::string OneNoun() const override { return "cel"; }

private:
    TOpenedCostume costume_;
};

// The steps of one animation of a costume, composed when the source is made.
class TAnimationSource : public TPictureSource {
public:
    TAnimationSource(TCostumeDecoder &decoder, const std::string &fileName, TBlock &block, int32_t animationNumber,
                     const TPictureFailure &failed)
    {
        // Local on purpose: the costume is closed when the constructor ends, also when composing
        // raises, and the finished steps need no handle.
        const TOpenedCostume costume(decoder, fileName, block);
        const int32_t count = costume.Info().AnimationCount;
        // Numbers start at 0, so a costume with 5 animations has 4 as its last and 5 raises.
        if (animationNumber >= count)
            throw EDecoderError(Format("the costume has %d animations; there is no number %d", {count, animationNumber}));
        steps_ = ComposeAnimation(decoder, costume.Handle(), animationNumber, failed).Steps;
    }
    int32_t Count() override { return int32_t(steps_.size()); }
    // Returns a copy of a finished step; asking again composes nothing.
    TDecodedImage Image(int32_t number) override { return steps_.at(size_t(number)); }
    std::string Noun() const override { return "steps"; }
    std::string OneNoun() const override { return "step"; }

private:
    std::vector<TDecodedImage> steps_;
};

// The frames of a video, each reached by playing from the first frame.
class TVideoKindSource : public TPictureSource {
public:
    TVideoKindSource(TVideoDecoder &decoder, const std::string &fileName, TBlock &block)
        : frames_(decoder, fileName, block)
    {
    }
    int32_t Count() override { return frames_.Count(); }
    TDecodedImage Image(int32_t number) override
    {
        const TDecodedImage &screen = frames_.PlayTo(number);
        // A frame without pixels raises instead of passing an empty picture on to be written.
        if (screen.Pixels.empty())
            throw EDecoderError(Format("Frame %d has no picture", {number}));
        // This copies the screen, so the caller's picture does not change when another frame is
        // played.
        return screen;
    }
    std::string Noun() const override { return "frames"; }
    std::string OneNoun() const override { return "frame"; }

private:
    TVideoFrames frames_;
};

} // namespace

// The first kind that matches wins, so the order of the tests would decide for a decoder of two
// kinds. Callers must be ready for null.
std::unique_ptr<TPictureSource> MakePictureSource(TDecoder &decoder, const std::string &fileName, TBlock &block)
{
    if (auto *images = dynamic_cast<TImageDecoder *>(&decoder))
        return std::make_unique<TImageKindSource>(*images, fileName, block);
    if (auto *room = dynamic_cast<TRoomDecoder *>(&decoder))
        return std::make_unique<TRoomKindSource>(*room, fileName, block);
    if (auto *costume = dynamic_cast<TCostumeDecoder *>(&decoder))
        return std::make_unique<TCostumeKindSource>(*costume, fileName, block);
    if (auto *video = dynamic_cast<TVideoDecoder *>(&decoder))
        return std::make_unique<TVideoKindSource>(*video, fileName, block);
    return nullptr;
}

// The steps are composed during this call, so an animation number that is too high raises here and
// not at the first Image(). The source keeps no reference to decoder, block or failed.
std::unique_ptr<TPictureSource> MakeAnimationSource(TCostumeDecoder &decoder, const std::string &fileName,
                                                     TBlock &block, int32_t animationNumber,
                                                     const TPictureFailure &failed)
{
    return std::make_unique<TAnimationSource>(decoder, fileName, block, animationNumber, failed);
}
