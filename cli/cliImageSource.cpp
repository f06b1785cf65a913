#include "cliImageSource.h"

#include "uRoomImages.h"

namespace {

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

// The room's background, its object images and its z-planes, read through
// a handle held while the source lives.
class TRoomKindSource : public TCliImageSource {
public:
    TRoomKindSource(TRoomDecoder &decoder, const std::string &fileName, TBlock &block)
        : room_(decoder, fileName, block), contents_(ReadRoomContents(decoder, room_.Handle())),
          images_(ListRoomImages(contents_))
    {
    }
    int32_t Count() override { return int32_t(images_.size()); }
    TDecodedImage Image(int32_t number) override
    {
        return DecodeRoomImage(room_.Decoder(), room_.Handle(), contents_, images_.at(size_t(number)));
    }

private:
    TOpenedRoom room_;
    TRoomContents contents_;
    std::vector<TRoomImage> images_;
};

} // namespace

std::unique_ptr<TCliImageSource> MakeImageSource(TDecoder &decoder, const std::string &fileName, TBlock &block)
{
    if (auto *images = dynamic_cast<TImageDecoder *>(&decoder))
        return std::make_unique<TImageKindSource>(*images, fileName, block);
    if (auto *room = dynamic_cast<TRoomDecoder *>(&decoder))
        return std::make_unique<TRoomKindSource>(*room, fileName, block);
    return nullptr;
}
