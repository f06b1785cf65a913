#pragma once
// The AVI branch of delvorin-cli export: a video block written as AVI files.
#include "cliArgs.h"
#include "cliCommands.h"

#include <string>

class TCliSession;
class TVideoDecoder;
struct TBlock;

// The options export takes for AVI files (beside -o, --decoder).
extern const std::set<std::string> kAVIExportOptions;

// Whether the output name asks for an AVI file (".avi", any case).
bool IsAVIOutput(const std::string &output);

// Writes the video's frames and sound to output (split into numbered
// segments when long) and lists the files written on standard output.
void ExportVideoAVI(TVideoDecoder &decoder, TCliSession &session, TBlock &block, const TCliArgs &args,
                    const std::string &output, TCliIO &io);
