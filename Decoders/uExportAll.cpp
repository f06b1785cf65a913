/*
 * Plans a request, carries it out on several threads and writes a manifest for each file that
 * could be read. Plan fills files_ and jobs_ and must come before Run; each is called once, as
 * neither these lists nor next_ and mailboxes_ are emptied again. Run sizes results_ and finished_
 * and starts the threads, which take job indices from next_ in work and report through their
 * mailboxes. The calling thread meanwhile passes the messages on through tell, and builds the
 * manifests only after joining the threads. A job's place in jobs_ is also its place in results_
 * and finished_, and job.File is a place in files_.
 */
#include "uExportAll.h"

#include "uDecoderTable.h"
#include "uErrors.h"
#include "uExportNames.h"
#include "uFileSession.h"
#include "uFormat.h"
#include "uJson.h"
#include "uSafeFileWriter.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

// One file of the request, at the same index in files_ as in request_.Files. Plan fills it in and
// the workers only read it, so they share it without a lock.
struct TExportAll::TPlannedFile {
    std::string Path;        // as given
    std::string FolderName;  // its folder's name below the output folder
    std::string Folder;      // the whole path of that folder
    // Set last, once every job of the file is in jobs_. A file for which it stays false gets no
    // manifest and is counted in unreadable_.
    bool Readable = false;
    // What planning said of the file: said of the file as a whole (its
    // listing's faults, its tables, its game version), never of one job.
    std::set<std::string> Said;
};

// What one worker hands the calling thread: its messages, the job it is on
// and its counts.
struct TExportAll::TMailbox {
    // Guards Messages alone; the counts below are atomics, which the calling thread may read at
    // any moment.
    std::mutex Lock;
    std::vector<std::pair<TLogLevel, std::string>> Messages;
    // Index into jobs_ of the running job, or -1 between jobs.
    std::atomic<int64_t> Current{-1};
    std::atomic<int64_t> Done{0}, Written{0}, Damaged{0}, Failed{0}, Bytes{0};

    void Post(TLogLevel level, std::string text)
    {
        const std::lock_guard<std::mutex> hold(Lock);
        Messages.emplace_back(level, std::move(text));
    }
    std::vector<std::pair<TLogLevel, std::string>> Take()
    {
        // Swaps in an empty list, so the worker waits only for the swap and no message is taken
        // twice. The caller tells the messages with the lock released.
        const std::lock_guard<std::mutex> hold(Lock);
        return std::exchange(Messages, {});
    }
};

namespace {

// The resource as the manifest names it.
TJson resourceJson(const TResourceId &id)
{
    TJson json = TJson::Object();
    json["kind"] = ResourceKindKey(id.Kind);
    json["number"] = id.Number;
    if (!id.Name.empty())
        json["name"] = id.Name;
    // Left out for a room itself and when the room number is negative.
    if (id.Kind != TResourceKind::Room && id.Room >= 0)
        json["room"] = id.Room;
    return json;
}

// Also true for a plain file at that path, and for a folder that can't be listed, as is_empty then
// answers false. Such doubtful cases count as full, so Plan refuses them unless Force is set.
bool holdsAnything(const std::string &folder)
{
    std::error_code error;
    return fs::exists(folder, error) && (!fs::is_directory(folder, error) || !fs::is_empty(folder, error));
}

std::string baseName(const std::string &path)
{
    return fs::path(path).filename().string();
}

} // namespace

TExportAll::TExportAll(TExportRequest request) : request_(std::move(request)) {}

TExportAll::~TExportAll() = default;

// Called on the thread that runs Plan or Run and never by a worker, so told_ needs no lock. The
// text alone is the key: the same words at another level are not told again.
void TExportAll::tell(TExportObserver &observer, TLogLevel level, const std::string &text)
{
    // Every worker opens the file anew, so what a file says once when it is
    // opened would otherwise be told once per worker.
    if (told_.insert(text).second)
        observer.Message(level, text);
}

void TExportAll::Plan(TExportObserver &observer)
{
    // The folders of all files are named and checked before the first file is opened, so a refusal
    // comes before any planning. One set of names serves the whole request, as files from
    // different places may share a base name.
    TUniqueNames folderNames;
    for (const std::string &path : request_.Files) {
        TPlannedFile file;
        file.Path = path;
        file.FolderName = folderNames.Claim({}, SafeFileName(baseName(path)));
        file.Folder = PathInside(request_.OutputFolder, file.FolderName);
        // With Force off, a plain file in the way is refused here too. With Force on it gets as
        // far as the next check, which stops it because the outputs need a folder of that name.
        if (holdsAnything(file.Folder) && !request_.Force)
            throw EExportRefused(Format("the folder \"%s\" already holds files", {file.Folder}));
        if (fs::exists(file.Folder) && !fs::is_directory(file.Folder))
            throw EDelvorinError(Format("\"%s\" is a file, not a folder", {file.Folder}));
        files_.push_back(std::move(file));
    }
    for (size_t f = 0; f < files_.size(); ++f) {
        TPlannedFile &file = files_[f];
        try {
            TFileSession session(
                file.Path,
                [&](TLogLevel level, const std::string &text) {
                    // Remembered even if tell drops the text because another file has said it
                    // already; the workers look it up per file.
                    file.Said.insert(text);
                    tell(observer, level, text);
                },
                request_.Options.GameVersion);
            TDecoderSet decoders(TDecoderContext{session.Files(), session.Analyzer(), session.Log()});
            // The subtree belongs to the first file only; the others are planned whole.
            const std::vector<int32_t> subtree = f == 0 ? request_.Subtree : std::vector<int32_t>{};
            // A tree that has changed since the caller recorded the path leads to an error here
            // instead of the export of another block. A negative SubtreeOffset skips the
            // comparison.
            if (!subtree.empty() && request_.SubtreeOffset >= 0 &&
                session.BlockAtPath(subtree).Offset != request_.SubtreeOffset)
                throw EDelvorinError(Format("%s: the block to export is not where its tree had it", {file.Path}));
            // PlanExport returns its whole list before the first job is added, so a file whose
            // planning fails leaves nothing in jobs_.
            for (TExportJob &job : PlanExport(session.Analyzer(), decoders, file.Path, request_.Options, subtree)) {
                job.File = f;
                jobs_.push_back(std::move(job));
            }
            file.Readable = true;
        } catch (const std::exception &e) {
            ++unreadable_;
            tell(observer, TLogLevel::Error, e.what());
        }
    }
}

void TExportAll::work(size_t worker, const std::atomic<bool> &cancel)
{
    TMailbox &mailbox = *mailboxes_[worker];
    // The worker's own session and decoders, for the file of its current job.
    std::unique_ptr<TFileSession> session;
    std::unique_ptr<TDecoderSet> decoders;
    // Matches no job's File, so the first job taken opens a session.
    size_t sessionFile = files_.size();
    std::vector<std::string> *capturing = nullptr;  // the running job's warnings
    const auto saidOfFile = [&](const std::string &text) { return files_[sessionFile].Said.count(text) != 0; };
    // Handed down to the job, which calls it between outputs and during long ones; the exception
    // unwinds the job from wherever it is. The flag guards no other data, so relaxed order is
    // enough.
    const TExportCheck check = [&cancel] {
        if (cancel.load(std::memory_order_relaxed))
            throw EExportCancelled();
    };
    for (;;) {
        if (cancel.load(std::memory_order_relaxed))
            break;
        // Gives each index to just one worker. With 3 jobs and 2 workers, indices 0, 1 and 2 are
        // run, and the workers stop on 3 and 4.
        const size_t n = next_.fetch_add(1);
        if (n >= jobs_.size())
            break;
        const TExportJob &job = jobs_[n];
        const TPlannedFile &file = files_[job.File];
        TJobResult &result = results_[n];
        bool interrupted = false;
        mailbox.Current = int64_t(n);
        const auto failed = [&](const TExportOutput &out) {
            mailbox.Post(TLogLevel::Error, Format("%s: %s: %s: %s", {baseName(file.Path), job.What, out.Path, out.Error}));
        };
        try {
            if (sessionFile != job.File) {
                // The decoders go first, as their context was built from this session's files,
                // analyser and log.
                decoders.reset();
                session.reset();
                sessionFile = job.File;
                session = std::make_unique<TFileSession>(
                    file.Path,
                    [&](TLogLevel level, const std::string &text) {
                        mailbox.Post(level, text);
                        // A warning said while a job decodes is the job's,
                        // unless it is said of the file as a whole.
                        if (capturing && level == TLogLevel::Warning && !saidOfFile(text))
                            capturing->push_back(text);
                    },
                    request_.Options.GameVersion);
                decoders = std::make_unique<TDecoderSet>(
                    TDecoderContext{session->Files(), session->Analyzer(), session->Log()});
            }
            // Found before its warnings are the job's: listing the tree on
            // the way there says what the plan said already.
            session->BlockAtPath(job.Path);
            capturing = &result.Pending;
            RunExportJob(*session, *decoders, job, request_.Options, file.Folder, check, failed, result);
        } catch (const EExportCancelled &) {
            // Its complete files stay listed; the job itself is not done.
            interrupted = true;
        } catch (const std::exception &e) {
            // RunExportJob turns a job's own errors into outputs, so this is for what fails before
            // it, such as finding the block. No output has a name yet, so the job's folder serves
            // as the path.
            TExportOutput out{job.Folder, job.Kind, {}, 0, e.what(), std::exchange(result.Pending, {})};
            failed(out);
            result.Outputs.push_back(std::move(out));
        }
        // Cleared so that what the next file says while it is being opened is not added to this
        // job.
        capturing = nullptr;
        // An interrupted job is counted here too, since its complete files stay; only Done and
        // finished_ leave it out.
        for (const TExportOutput &out : result.Outputs) {
            (out.Error.empty() ? mailbox.Written : mailbox.Failed) += 1;
            // Damaged is a part of Written: a file with warnings but no error adds to both.
            mailbox.Damaged += out.Error.empty() && !out.Warnings.empty() ? 1 : 0;
            mailbox.Bytes += out.Bytes;
        }
        mailbox.Current = -1;
        if (interrupted)
            break;
        // Stays 0 for a job that was interrupted or never taken, which makes manifestOf report its
        // file as incomplete.
        finished_[n] = 1;
        ++mailbox.Done;
    }
}

// Reads the counters one by one while workers change them, so during the run the sums may be
// slightly out of step. Once the threads are joined they are exact.
TExportProgress TExportAll::progress() const
{
    TExportProgress progress;
    progress.Total = int64_t(jobs_.size());
    progress.Failed = unreadable_;
    for (const auto &mailbox : mailboxes_) {
        progress.Done += mailbox->Done;
        progress.Written += mailbox->Written;
        progress.Damaged += mailbox->Damaged;
        progress.Failed += mailbox->Failed;
        progress.Bytes += mailbox->Bytes;
        const int64_t current = mailbox->Current;
        if (current >= 0 && progress.Current.empty()) {
            const TExportJob &job = jobs_[size_t(current)];
            progress.Current = baseName(files_[job.File].Path) + ": " + job.What;
        }
    }
    return progress;
}

TExportSummary TExportAll::Run(const std::atomic<bool> &cancel, TExportObserver &observer)
{
    const auto started = std::chrono::steady_clock::now();
    results_.assign(jobs_.size(), {});
    // Both vectors get their full size before any thread starts, as workers then write to separate
    // elements without a lock. The elements are bytes because vector<bool> packs several into one,
    // which threads must not write at the same time.
    finished_.assign(jobs_.size(), 0);
    // hardware_concurrency may return 0 when the number is not known.
    const size_t processors = std::max(1u, std::thread::hardware_concurrency());
    // No more workers than jobs, but at least one. With Jobs 0, 8 processors and 3 jobs it is 3;
    // with no jobs it is 1, whose thread ends at once and so ends the wait below.
    const size_t workers =
        std::max<size_t>(1, std::min(request_.Jobs > 0 ? size_t(request_.Jobs) : processors, jobs_.size()));
    // All mailboxes exist before the first thread starts, as work looks its own up by index and
    // the vector must not grow meanwhile.
    for (size_t w = 0; w < workers; ++w)
        mailboxes_.push_back(std::make_unique<TMailbox>());
    // The calling thread wakes every 50 ms to show progress, and at once
    // when the last worker is done.
    std::mutex runningLock;
    std::condition_variable allDone;
    size_t running = workers;
    std::vector<std::thread> threads;
    for (size_t w = 0; w < workers; ++w)
        threads.emplace_back([this, w, &cancel, &running, &runningLock, &allDone] {
            work(w, cancel);
            const std::lock_guard<std::mutex> hold(runningLock);
            // Counted down and notified under the lock, so the waiting thread can't miss the last
            // worker.
            if (--running == 0)
                allDone.notify_one();
        });

    const auto drain = [&] {
        for (const auto &mailbox : mailboxes_)
            for (const auto &[level, text] : mailbox->Take())
                tell(observer, level, text);
    };
    for (bool finished = false; !finished;) {
        {
            std::unique_lock<std::mutex> hold(runningLock);
            finished = allDone.wait_for(hold, std::chrono::milliseconds(50), [&] { return running == 0; });
        }
        drain();
        observer.Progress(progress());
    }
    // After the joins nothing else writes results_ or finished_, so manifestOf reads them without
    // a lock.
    for (std::thread &thread : threads)
        thread.join();
    drain();

    TExportSummary summary;
    const TExportProgress done = progress();
    summary.Written = done.Written;
    summary.Damaged = done.Damaged;
    summary.Failed = done.Failed;
    summary.Bytes = done.Bytes;
    // A cancel that comes after the last job is done does not count, as nothing was left out.
    summary.Cancelled = cancel.load() && done.Done < done.Total;
    for (size_t f = 0; f < files_.size(); ++f) {
        if (!files_[f].Readable)
            continue;
        std::string manifest = manifestOf(f);
        try {
            MakeOutputFolder(files_[f].Folder);
            WriteWholeFile(PathInside(files_[f].Folder, "manifest.json"), manifest.data(), manifest.size());
        } catch (const std::exception &e) {
            // A manifest that can't be written counts as one more failed file, and its text still
            // goes into the summary.
            ++summary.Failed;
            tell(observer, TLogLevel::Error, Format("%s: manifest.json: %s", {files_[f].FolderName, e.what()}));
        }
        summary.Manifests.push_back(std::move(manifest));
    }
    observer.Progress(done);
    summary.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return summary;
}

// Walks all jobs in plan order and keeps those of one file, so the items come in the same order
// however the workers finished.
std::string TExportAll::manifestOf(size_t file) const
{
    std::string items;
    int64_t written = 0, damaged = 0, failed = 0, bytes = 0;
    bool complete = true;
    for (size_t n = 0; n < jobs_.size(); ++n) {
        const TExportJob &job = jobs_[n];
        if (job.File != file)
            continue;
        // A file without jobs is complete.
        complete = complete && finished_[n];
        for (const TExportOutput &out : results_[n].Outputs) {
            TJson item = TJson::Object();
            item["offset"] = job.Offset;
            item["tag"] = job.Tag;
            if (job.Resource.IsKnown())
                item["resource"] = resourceJson(job.Resource);
            item["kind"] = ExportKindKey(out.Kind);
            item["what"] = job.What;
            if (!out.Decoder.empty())
                item["decoder"] = out.Decoder;
            item["path"] = out.Path;
            if (out.Error.empty())
                item["bytes"] = out.Bytes;
            else
                item["error"] = out.Error;
            if (!out.Warnings.empty()) {
                TJson &warnings = item["warnings"];
                for (const std::string &warning : out.Warnings)
                    warnings.Push(warning);
                damaged += out.Error.empty() ? 1 : 0;
            }
            (out.Error.empty() ? written : failed) += 1;
            bytes += out.Bytes;
            items += (items.empty() ? "\n    " : ",\n    ") + item.Dump();
        }
    }
    TJson head = TJson::Object();
    head["file"] = baseName(files_[file].Path);
    head["complete"] = complete;
    head["written"] = written;
    head["damaged"] = damaged;
    head["failed"] = failed;
    head["bytes"] = bytes;
    std::string text = head.Dump();
    text.pop_back();  // the closing brace: the items follow, one a line
    // The closing bracket stands on a line of its own after the last item; without items the list
    // is just [].
    return text + ",\"items\":[" + items + (items.empty() ? "" : "\n") + "]}\n";
}
