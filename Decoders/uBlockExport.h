#pragma once
// What export writes for one block: the command line's export of a block and
// the whole-game export both write through here, so that the two never
// disagree. Every writer makes whole files only: the bytes go to a temporary
// name beside the target, moved into place when complete, so a failure or a
// cancel leaves nothing half written.
#include "uDecoder.h"
#include "uPictureSource.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

// Asked between pieces of work (lines of text, pictures, written chunks);
// raises EExportCancelled to stop.
using TExportCheck = std::function<void()>;

// The work was cancelled; what it was writing is discarded.
class EExportCancelled : public std::runtime_error {
public:
    EExportCancelled() : std::runtime_error("cancelled") {}
};

// The block's text as UTF-8, a line at a time.
void ExportTextFile(TTextDecoder &decoder, const std::string &fileName, TBlock &block, const std::string &output,
                    const TExportCheck &check = {});
// What the decoder unpacks, streamed to the file.
void ExportUnpackedFile(TBinaryDecoder &decoder, const std::string &fileName, TBlock &block,
                        const std::string &output, const TExportCheck &check = {});
// The block's bytes as stored, decoded from the file's byte key.
void ExportRawFile(TSCUMMFileHandler &files, const std::string &fileName, const TBlock &block,
                   const std::string &output);
// Palette n of the block as rows of colour squares; raises EDecoderError for
// a palette the block does not have.
void ExportPaletteFile(TPaletteDecoder &decoder, const std::string &fileName, TBlock &block, int32_t palette,
                       const std::string &output);
// The walk boxes of a box block on white.
void ExportBoxesFile(TBoxDecoder &decoder, const std::string &fileName, TBlock &block, const std::string &output);
// The room composed with its objects.
void ExportComposedRoomFile(TRoomDecoder &decoder, const std::string &fileName, TBlock &block,
                            const std::string &output);
// Picture n of the source; raises EDecoderError for one it does not have
// or one without pixels (a blank glyph).
void ExportPictureFile(TPictureSource &source, int32_t number, const std::string &output);
// Sample text drawn with the font (the program's own sample when none is
// given; UTF-8, written in the game's 8-bit codes); raises EDecoderError
// when the text draws nothing.
void ExportFontTextFile(TFontDecoder &decoder, const std::string &fileName, TBlock &block,
                        const std::optional<std::string> &text, const std::string &output);
// Sound n of the block as its file (a WAV or MIDI file, or a bundle's sound
// file as stored) named stem and the extension its kind takes, which is
// returned.
std::string ExportSoundFile(TSoundDecoder &decoder, const std::string &fileName, TBlock &block, int32_t sound,
                            const std::string &stem);

// Every picture of the source into the folder, picture n as nameOf(n);
// pictures without pixels (blank glyphs) are left out, and one that cannot
// be decoded is told to failed and passed over. Returns the number that
// failed.
int32_t ExportPictureFolder(TPictureSource &source, const std::string &folder,
                            const std::function<std::string(int32_t)> &nameOf, const TPictureFailure &failed,
                            const TExportCheck &check = {});

// Makes the folder and those above it; raises EDelvorinError when it cannot
// (a file in the way, no permission).
void MakeOutputFolder(const std::string &folder);
