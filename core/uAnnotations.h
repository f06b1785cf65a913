#pragma once
// The user's own notes on blocks ("the door that opens by the lever"), kept
// in a folder of the program's data: one plain text file per game file.
//
// A game file is known by what it holds, not by its name: its size and a
// hash of its first and last bytes make its key, so the notes of a file find
// it again after it is moved, renamed or copied. Within a file a note belongs
// to a block by its offset and type tag.
//
// A note is never lost: each change rewrites the notes file atomically (a
// temporary file beside it replaces it once it is complete); notes whose
// block is not found stay in the file (the explorer says so in the log); a
// notes file with lines that cannot be read is kept beside the new one, as
// "NAME.damaged", before it is first rewritten.
//
// The notes file, for reading and editing by hand:
//
//   Delvorin notes
//   file: tentacle.001
//   size: 1234567
//   key: 9F3A0C1D2E3F4A5B
//
//   note 10234 LSCR
//   | the lever's script
//   | (it opens the door)
//
// Each note starts with "note", the block's offset and its tag; each line
// of its text follows after "|". Like the rest of the core it belongs to
// one thread at a time.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TAnalyzer;
class TLogger;

// What makes a game file the same file wherever it lies.
struct TFileFingerprint {
    int64_t Size = 0;
    uint64_t Hash = 0;  // of the size and of the file's first and last bytes
    bool operator==(const TFileFingerprint &) const = default;
};
// Raises EReadError when the file cannot be read.
TFileFingerprint FingerprintOf(const std::string &path);
// The key as the notes file names it: 16 upper-case hexadecimal digits.
std::string FingerprintText(const TFileFingerprint &fingerprint);

// A block as its note names it: offset and tag (trailing blanks dropped, so
// that "SOU " and "SOU" are one tag).
struct TNoteKey {
    int32_t Offset = 0;
    std::string Tag;
    TNoteKey() = default;
    TNoteKey(int32_t offset, const std::string &tag);
    auto operator<=>(const TNoteKey &) const = default;
};

// The notes of one game file.
class TAnnotations {
public:
    // The notes kept in notesFile (read now when it exists; a file that does
    // not read as notes is warned about and kept). gameFileName and
    // fingerprint go into the header of the file when it is written.
    TAnnotations(std::string notesFile, std::string gameFileName, TFileFingerprint fingerprint, const TLogger &log);

    // The note of the block; empty when it has none.
    std::string Note(int32_t offset, const std::string &tag) const;
    // Sets the block's note (text that is only blanks and line breaks
    // removes it) and rewrites the notes file. The notes here keep the
    // change even when writing fails (EFCreateError, EWriteError); the next
    // change writes them all.
    void SetNote(int32_t offset, const std::string &tag, const std::string &text);
    const std::map<TNoteKey, std::string> &Notes() const { return notes_; }

    const std::string &NotesFile() const { return notesFile_; }
    // Changes not yet on disk (a write failed): written by Save.
    bool Unsaved() const { return unsaved_; }
    void Save();

private:
    void load();
    std::string text() const;

    std::string notesFile_;
    std::string gameFileName_;
    TFileFingerprint fingerprint_;
    const TLogger &log_;
    std::map<TNoteKey, std::string> notes_;
    bool damaged_ = false;  // the file on disk holds lines not read: kept aside before rewriting
    bool unsaved_ = false;
};

// The folder of notes files.
class TAnnotationStore {
public:
    // Nothing is created in the folder until a note is written.
    TAnnotationStore(std::string folder, const TLogger &log);
    ~TAnnotationStore();  // writes notes that are not on disk yet
    TAnnotationStore(const TAnnotationStore &) = delete;
    TAnnotationStore &operator=(const TAnnotationStore &) = delete;

    // The notes of a game file, found by its contents; null, with a warning,
    // when the file cannot be read. Files of the same contents share their
    // notes. The notes live as long as the store.
    TAnnotations *ForFile(const std::string &gameFile);
    // The same for commands that only show notes, but null without reading
    // the game file when the folder holds no notes file at all.
    const TAnnotations *ShownNotesFor(const std::string &gameFile);
    const std::string &Folder() const { return folder_; }

private:
    struct TSeenFile {
        int64_t Size = -1;
        int64_t ModifiedAt = 0;
        TAnnotations *Notes = nullptr;
    };
    std::string notesFileFor(const std::string &gameFile, const TFileFingerprint &fingerprint) const;

    std::string folder_;
    const TLogger &log_;
    std::map<std::string, TSeenFile> byPath_;
    std::map<std::pair<int64_t, uint64_t>, std::unique_ptr<TAnnotations>> byKey_;
};

// Says in the log, once for each note, which notes of the game file (open in
// the analyser's registry) find no block of their offset and tag. The notes
// stay as they are.
void ReportNotesWithoutBlock(const TAnnotations &notes, TAnalyzer &analyzer, const std::string &fileName);
