#pragma once
// Carrying out one job of a whole-game export plan: the block found in the
// worker's own tree, decoded by the worker's own decoders, its files written
// through the writers that export of one block uses.
#include "uBlockExport.h"
#include "uExportPlan.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TDecoderSet;
class TFileSession;

// One file a job wrote, or meant to write and could not.
struct TExportOutput {
    std::string Path;     // relative to the file's folder: "rooms/012-lab/room.png"
    TExportKind Kind = TExportKind::Entries;
    std::string Decoder;  // display name of the decoder that made it; "stored bytes" for none
    int64_t Bytes = 0;
    std::string Error;    // empty when written
    // What the decoder found damaged while making it (written all the same).
    std::vector<std::string> Warnings;
};

struct TJobResult {
    std::vector<TExportOutput> Outputs;  // in the order written
    // Warnings said while the job runs, until the next output takes them.
    std::vector<std::string> Pending;
};

// Runs the job in the session (whose file is the job's) with that session's
// decoders, writing below fileFolder. An output that cannot be made is
// recorded with its reason, told to failed, and the job goes on with the
// next; a failure of the whole job (a room that cannot be opened) is one
// output named by the job's folder. check is asked between pieces of work;
// its EExportCancelled passes through, after the files already complete are
// recorded in result. The caller adds the warnings its session's log says
// of the job to result.Pending; each output takes those said before it is
// complete.
void RunExportJob(TFileSession &session, TDecoderSet &decoders, const TExportJob &job, const TExportOptions &options,
                  const std::string &fileFolder, const TExportCheck &check,
                  const std::function<void(const TExportOutput &)> &failed, TJobResult &result);
