/*
 * Gives images, costume cels and video frames one common interface of a count and a picture by
 * number. MakeImageSource tests which kind of decoder it has and wraps it in the matching source,
 * which the caller owns. The sources differ in what they keep between calls: the image source asks
 * the decoder afresh each time, the costume source holds an open handle, and the video source
 * holds a player for the frames.
 */
#include "cliImageSource.h"

#include "uDecodedCel.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uVideoFrames.h"

namespace {

// Keeps its own copy of the file name but only references to the decoder and the block, so both
// have to outlive it.
class TImageKindSource : public TCliImageSource {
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

// The cels of a costume, from a handle held while the source lives.
class TCostumeKindSource : public TCliImageSource {
public:
    TCostumeKindSource(TCostumeDecoder &decoder, const std::string &fileName, TBlock &block)
        : decoder_(decoder), handle_(decoder.Open(fileName, block))
    {
    }
    ~TCostumeKindSource() override { decoder_.Close(handle_); }
    // Two copies would close the same handle twice.
    TCostumeKindSource(const TCostumeKindSource &) = delete;
    TCostumeKindSource &operator=(const TCostumeKindSource &) = delete;

    int32_t Count() override
    {
        TCostumeInfo info;
        decoder_.GetCostumeInfo(handle_, info);
        return info.CelCount;
    }
    TDecodedImage Image(int32_t number) override { return DecodeCostumeCel(decoder_, handle_, number); }
    std::string Noun() const override { return "cels"; }

private:
    TCostumeDecoder &decoder_;
    TDecoderHandle handle_;
};

// The frames of a video, each reached by playing from the first frame.
class TVideoKindSource : public TCliImageSource {
public:
    TVideoKindSource(TVideoDecoder &decoder, const std::string &fileName, TBlock &block)
        : frames_(decoder, fileName, block)
    {
    }
    int32_t Count() override { return frames_.Count(); }
    TDecodedImage Image(int32_t number) override
    {
        // PlayTo gives a reference, and returning by value copies the picture, so the caller's
        // image does not depend on the player.
        const TDecodedImage &screen = frames_.PlayTo(number);
        // A frame may leave no picture to show. The exception passes through exportPictures, so
        // with --all the export stops there and the files already written stay.
        if (screen.Pixels.empty())
            throw EDecoderError(Format("Frame %d has no picture", {number}));
        return screen;
    }
    std::string Noun() const override { return "frames"; }

private:
    TVideoFrames frames_;
};

} // namespace

// The tests run in this order, so a decoder of several kinds gets the first source that fits. Null
// is an ordinary answer, meaning there are no numbered pictures, and the caller has to check for
// it.
std::unique_ptr<TCliImageSource> MakeImageSource(TDecoder &decoder, const std::string &fileName, TBlock &block)
{
    if (auto *images = dynamic_cast<TImageDecoder *>(&decoder))
        return std::make_unique<TImageKindSource>(*images, fileName, block);
    if (auto *costume = dynamic_cast<TCostumeDecoder *>(&decoder))
        return std::make_unique<TCostumeKindSource>(*costume, fileName, block);
    if (auto *video = dynamic_cast<TVideoDecoder *>(&decoder))
        return std::make_unique<TVideoKindSource>(*video, fileName, block);
    return nullptr;
}
