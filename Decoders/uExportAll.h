#pragma once
// A whole game apart in one go: every file given planned (uExportPlan.h),
// the jobs carried out on as many workers as asked, and a manifest of what
// was written beside the files, each file's in its own folder below the
// output folder (named by the file: "out/monkey.001/").
//
// How the work is shared: every worker thread has a session of its own (its
// own registry of open files, analyser, log and decoder set, see
// uFileSession.h), opened on the file of the jobs it takes, and finds each
// job's block in its own tree by the path the plan recorded. No two workers
// ever use one decoder, handle, listing or open file. What they do share is
// read-only (the plan, the request, the block type table) or made for
// sharing: the index of the next job to take and the cancel flag, both
// atomic. Each worker writes only its own jobs' results and its own mailbox
// of messages and counts; the thread that called Run reads the mailboxes and
// tells the observer, so an observer is only ever called on that thread.
//
// The files' folders, the manifests and what they list do not depend on the
// number of workers: the plan's order is kept whatever order the jobs finish
// in.
#include "uErrors.h"
#include "uExportJobs.h"
#include "uExportPlan.h"
#include "uLogger.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct TExportRequest {
    std::vector<std::string> Files;
    std::string OutputFolder;
    TExportOptions Options;
    int32_t Jobs = 0;  // workers; 0: one per processor
    bool Force = false;  // replace files in folders that already hold some
    // The path (child positions from the root) of a block of the first file
    // whose subtree alone is exported; empty: every block. The block found
    // there must start at SubtreeOffset, when that is given.
    std::vector<int32_t> Subtree;
    int32_t SubtreeOffset = -1;
};

// The output folder already holds files where the export would write; only
// an export told to replace them goes on.
class EExportRefused : public EDelvorinError {
public:
    using EDelvorinError::EDelvorinError;
};

struct TExportProgress {
    int64_t Done = 0;   // jobs
    int64_t Total = 0;  // jobs
    int64_t Written = 0;  // files
    int64_t Damaged = 0;  // of those, files the decoders found damage in
    int64_t Failed = 0;   // files (and game files that could not be read)
    int64_t Bytes = 0;
    std::string Current;  // what a worker is on: "scummc6.001: room 2"
};

class TExportObserver {
public:
    virtual ~TExportObserver() = default;
    // A warning or error; each distinct text is told once.
    virtual void Message(TLogLevel level, const std::string &text) { (void)level, (void)text; }
    // A few times a second while the export runs, and once at its end.
    virtual void Progress(const TExportProgress &progress) { (void)progress; }
};

struct TExportSummary {
    int64_t Written = 0;
    int64_t Damaged = 0;
    int64_t Failed = 0;
    int64_t Bytes = 0;
    double Seconds = 0;
    bool Cancelled = false;
    // Each readable file's manifest as written, in the order given.
    std::vector<std::string> Manifests;
};

class TExportAll {
public:
    explicit TExportAll(TExportRequest request);
    ~TExportAll();
    TExportAll(const TExportAll &) = delete;
    TExportAll &operator=(const TExportAll &) = delete;

    // Plans every file on the calling thread. Raises EExportRefused (naming
    // the folder) when a file's folder already holds anything and Force is
    // off, EDelvorinError when a file's folder cannot be made (a file in
    // the way). A game file that cannot be read is told to the observer and
    // counted as failed; the others go on.
    void Plan(TExportObserver &observer);
    int64_t JobCount() const { return int64_t(jobs_.size()); }
    const std::vector<TExportJob> &Jobs() const { return jobs_; }

    // Carries out the plan and writes the manifests. Once cancel is set (by
    // any thread or a signal handler) no job starts and the running ones
    // stop within about a second, keeping only complete files; the
    // manifests then list what was done.
    TExportSummary Run(const std::atomic<bool> &cancel, TExportObserver &observer);

private:
    struct TPlannedFile;
    struct TMailbox;
    void work(size_t worker, const std::atomic<bool> &cancel);
    void tell(TExportObserver &observer, TLogLevel level, const std::string &text);
    TExportProgress progress() const;
    std::string manifestOf(size_t file) const;

    TExportRequest request_;
    std::vector<TPlannedFile> files_;
    std::vector<TExportJob> jobs_;
    std::vector<TJobResult> results_;
    std::vector<uint8_t> finished_;  // per job: 1 once its worker is done with it
    std::vector<std::unique_ptr<TMailbox>> mailboxes_;
    std::atomic<size_t> next_{0};
    int64_t unreadable_ = 0;
    std::set<std::string> told_;  // texts told to the observer
};
