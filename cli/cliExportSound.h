#pragma once
// delvorin-cli export of sounds: one sound as a WAV or MIDI file (or a
// bundle's wave file as it is), or every sound of a container into a
// folder as 0000.wav, 0001.mid, ...
#include "cliSession.h"
#include "uDecoder.h"

#include <optional>
#include <string>

// sound: the number of the sound to write, none for every sound (output is
// then a folder).
void ExportSounds(TSoundDecoder &decoder, TCliSession &session, TBlock &block, std::optional<int32_t> sound,
                  const std::string &output);
