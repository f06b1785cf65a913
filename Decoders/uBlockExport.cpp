/*
 * Turns one block, or a run of pictures, into output files by joining a decoder to the writer that
 * fits its result. Text and unpacked data are streamed, asking the check as they go and once more
 * before the commit, while pictures, palettes and sounds are decoded in memory first and then
 * written in one call. A request that cannot be met raises an error before its writer is called.
 * Only the folder export carries on after a picture fails to decode, and it reports how many did.
 */
#include "uBlockExport.h"

#include "uErrors.h"
#include "uFileHandler.h"
#include "uFormat.h"
#include "uPngWriter.h"
#include "uFontText.h"
#include "uRoomPicture.h"
#include "uSafeFileWriter.h"
#include "uSoundExport.h"
#include "uTextFileWriter.h"

#include <filesystem>

namespace {

bool isEmpty(const TDecodedImage &picture)
{
    return picture.Info.Width == 0 || picture.Info.Height == 0;
}

// The check is optional, and calling an empty std::function would raise std::bad_function_call.
void checkNow(const TExportCheck &check)
{
    if (check)
        check();
}

// A file stream that asks the check before each write, so that a long
// unpacking stops part-way.
class TCheckedFileStream : public TSafeFileStream {
public:
    TCheckedFileStream(const std::string &fileName, const TExportCheck &check)
        : TSafeFileStream(fileName), check_(check)
    {
    }
    int32_t Write(const void *buffer, int32_t count) override
    {
        checkNow(check_);
        return TSafeFileStream::Write(buffer, count);
    }

private:
    // Held by reference, so the caller's check must outlive the stream; here the stream is a local
    // of the function that was given the check.
    const TExportCheck &check_;
};

} // namespace

void ExportTextFile(TTextDecoder &decoder, const std::string &fileName, TBlock &block, const std::string &output,
                    const TExportCheck &check)
{
    TTextFileWriter writer(output);
    decoder.WriteLines(fileName, block, [&](std::string_view line) {
        checkNow(check);
        writer.WriteLine(line);
    });
    // A decoder may pass over a failure of the line writer: asked again, so
    // that a cancelled text is never committed cut short.
    checkNow(check);
    writer.Commit();
}

void ExportUnpackedFile(TBinaryDecoder &decoder, const std::string &fileName, TBlock &block,
                        const std::string &output, const TExportCheck &check)
{
    // Straight to the file: unpacked entries may be far larger than memory.
    TCheckedFileStream target(output, check);
    decoder.Decode(fileName, block, target);
    // The stream asks only when something is written, so a cancel after the last write, or one the
    // decoder passed over, is caught here before the commit.
    checkNow(check);
    target.Commit();
}

void ExportRawFile(TSCUMMFileHandler &files, const std::string &fileName, const TBlock &block,
                   const std::string &output)
{
    files.SaveBlock(output, fileName, block);
}

void ExportPaletteFile(TPaletteDecoder &decoder, const std::string &fileName, TBlock &block, int32_t palette,
                       const std::string &output)
{
    const int32_t count = decoder.GetPaletteCount(fileName, block);
    // Palettes count from 0, so with 2 palettes the number 2 is already refused.
    if (palette >= count)
        throw EDecoderError(Format("the block has %d palettes; there is no palette %d", {count, palette}));
    WritePalettePng(output, DecodePalette(decoder, fileName, block, palette));
}

void ExportBoxesFile(TBoxDecoder &decoder, const std::string &fileName, TBlock &block, const std::string &output)
{
    WriteArgbPng(output, DrawBoxBlock(decoder, fileName, block));
}

void ExportComposedRoomFile(TRoomDecoder &decoder, const std::string &fileName, TBlock &block,
                            const std::string &output)
{
    // The opened room stays in scope until the picture is written, because composing works through
    // its handle.
    TOpenedRoom room(decoder, fileName, block);
    WriteArgbPng(output, ComposeRoom(decoder, room.Handle()));
}

void ExportPictureFile(TPictureSource &source, int32_t number, const std::string &output)
{
    const int32_t count = source.Count();
    if (number >= count)
        throw EDecoderError(Format("the block has %d %s; there is no number %d", {count, source.Noun(), number}));
    const TDecodedImage picture = source.Image(number);
    if (isEmpty(picture))
        throw EDecoderError(Format("%s %d has no pixels (%d x %d): there is nothing to write",
                                   {source.OneNoun(), number, picture.Info.Width, picture.Info.Height}));
    WriteImagePng(output, picture);
}

void ExportFontTextFile(TFontDecoder &decoder, const std::string &fileName, TBlock &block,
                        const std::optional<std::string> &text, const std::string &output)
{
    const TFont font = decoder.ReadFont(fileName, block);
    // The sample stands in only when no text was given; an empty string counts as given and is
    // drawn as it is.
    const TDecodedImage picture = DrawFontText(font, text ? FontTextFromUtf8(*text) : std::string(kFontSampleText));
    if (isEmpty(picture))
        throw EDecoderError("the text draws nothing with this font: there is nothing to write");
    WriteImagePng(output, picture);
}

std::string ExportSoundFile(TSoundDecoder &decoder, const std::string &fileName, TBlock &block, int32_t sound,
                            const std::string &stem)
{
    // The extension is known only once the sound is converted, so the file name is completed
    // afterwards and returned for the caller to report.
    const TSoundFile file = SoundFileOf(decoder, fileName, block, sound);
    WriteWholeFile(stem + file.Extension, file.Bytes.data(), file.Bytes.size());
    return file.Extension;
}

int32_t ExportPictureFolder(TPictureSource &source, const std::string &folder,
                            const std::function<std::string(int32_t)> &nameOf, const TPictureFailure &failed,
                            const TExportCheck &check)
{
    MakeOutputFolder(folder);
    const int32_t count = source.Count();
    int32_t failures = 0;
    for (int32_t n = 0; n < count; ++n) {
        // Asked outside the try block, so a cancel leaves the loop instead of being counted as a
        // failed picture.
        checkNow(check);
        TDecodedImage image;
        // Only decoding is covered: an error while writing, such as a full disk, ends the whole
        // export, since later pictures would meet it too.
        try {
            image = source.Image(n);
        } catch (const EDelvorinError &e) {
            failed(n, e.what());
            ++failures;
            continue;
        }
        // A picture without pixels is neither written nor counted as a failure, so the number of
        // files can be below count minus failures.
        if (!isEmpty(image))
            WriteImagePng((std::filesystem::path(folder) / nameOf(n)).string(), image);
    }
    return failures;
}

void MakeOutputFolder(const std::string &folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // An existing folder is no error for create_directories. The second test makes sure that the
    // path really is a folder, and the message then has its own words because the error code is
    // empty.
    if (error || !std::filesystem::is_directory(folder))
        throw EDelvorinError(
            Format("cannot make the folder \"%s\": %s", {folder, error ? error.message() : "a file is in the way"}));
}
