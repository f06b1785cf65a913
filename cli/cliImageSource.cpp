#include "cliImageSource.h"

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

} // namespace

std::unique_ptr<TCliImageSource> MakeImageSource(TDecoder &decoder, const std::string &fileName, TBlock &block)
{
    if (auto *images = dynamic_cast<TImageDecoder *>(&decoder))
        return std::make_unique<TImageKindSource>(*images, fileName, block);
    return nullptr;
}
