#pragma once
// Wave files of common formats as bundles hold them: RIFF wave and AIFF
// files of PCM samples, read for playing; export writes them as they are.
#include "uSoundBytes.h"
#include "uSoundRecords.h"

// Whether the bytes are a RIFF wave file or an AIFF file.
bool IsRiffWave(std::span<const uint8_t> bytes);
bool IsAiff(std::span<const uint8_t> bytes);

// The samples of a RIFF wave (PCM of 8, 16, 24 or 32 bits) or AIFF file
// (PCM of 8 or 16 bits); raises EDecoderError for another coding. A data
// chunk longer than the file is cut to the file, with a warning.
TDecodedSound ReadWaveFile(std::span<const uint8_t> bytes, const TSoundWarn &warn);

// The extension a stored file is written with: ".wav", ".aif", ".bin".
std::string StoredSoundExtension(std::span<const uint8_t> bytes);
