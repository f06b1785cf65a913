#include "cliImageSource.h"

#include "uDecodedCel.h"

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

// The cels of a costume, from a handle held while the source lives.
class TCostumeKindSource : public TCliImageSource {
public:
    TCostumeKindSource(TCostumeDecoder &decoder, const std::string &fileName, TBlock &block)
        : decoder_(decoder), handle_(decoder.Open(fileName, block))
    {
    }
    ~TCostumeKindSource() override { decoder_.Close(handle_); }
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

} // namespace

std::unique_ptr<TCliImageSource> MakeImageSource(TDecoder &decoder, const std::string &fileName, TBlock &block)
{
    if (auto *images = dynamic_cast<TImageDecoder *>(&decoder))
        return std::make_unique<TImageKindSource>(*images, fileName, block);
    if (auto *costume = dynamic_cast<TCostumeDecoder *>(&decoder))
        return std::make_unique<TCostumeKindSource>(*costume, fileName, block);
    return nullptr;
}
