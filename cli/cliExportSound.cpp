/*
 * Writes one sound of a block to a named file, or all its sounds into a folder when no number is
 * given.
 */
#include "cliExportSound.h"

#include "cliArgs.h"
#include "uBlockExport.h"
#include "uFormat.h"
#include "uSafeFileWriter.h"
#include "uSoundExport.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

std::string lowerExtension(const std::string &path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

} // namespace

void ExportSounds(TSoundDecoder &decoder, TCliSession &session, TBlock &block, std::optional<int32_t> sound,
                  const std::string &output)
{
    const int32_t count = decoder.GetSoundCount(session.FileName(), block);
    if (sound) {
        // Numbers start at 0: with three sounds, 2 is the last one, and a block without sounds
        // refuses even 0.
        if (*sound >= count)
            throw ECliInput(Format("the block has %d sounds; there is no number %d", {count, *sound}));
        const TSoundFile file = SoundFileOf(decoder, session.FileName(), block, *sound);
        const std::string asked = lowerExtension(output);
        // The format follows from the sound, not from the name, so a name that does not fit is
        // refused before anything is written. ".midi" passes for ".mid", and capitals in the given
        // extension do not matter.
        if (asked != file.Extension && !(asked == ".midi" && file.Extension == ".mid"))
            throw ECliInput(Format("the sound is written as a %s file; name the output so (\"%s\" was given)",
                                   {file.Extension, output}));
        WriteWholeFile(output, file.Bytes.data(), file.Bytes.size());
        return;
    }
    MakeOutputFolder(output);
    // The names passed on, 0000, 0001 and so on, have no extension.
    for (int32_t n = 0; n < count; ++n)
        ExportSoundFile(decoder, session.FileName(), block, n, (std::filesystem::path(output) / Format("%.4d", {n})).string());
}
