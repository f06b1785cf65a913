/*
 * Keeps the user's notes on blocks in text files and finds the right one for a game file by a
 * fingerprint of its contents. TAnnotationStore turns a path into a fingerprint, that into a notes
 * file in its folder, and hands out one shared TAnnotations for it. That object reads its file
 * when constructed and rewrites the whole of it at a real change. Two flags steer the writing:
 * unsaved_ says there is something to write, damaged_ that the old file must first be set aside.
 * load and text mirror each other, so a change of the format has to be made in both.
 */
#include "uAnnotations.h"

#include "uAnalyzer.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uLogger.h"
#include "uSafeFileWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// load counts a file without this line as damaged, so another text here would have the existing
// notes files set aside at their next rewrite.
constexpr const char *kHeader = "Delvorin notes";
// ShownNotesFor and notesFileFor pick notes files by this ending; a copy set aside as
// "NAME.txt.damaged" ends otherwise and is passed over.
constexpr const char *kNotesExtension = ".txt";
// The bytes of each end of a game file that its key covers: enough to tell
// game files apart, little enough to read on every open.
constexpr int64_t kFingerprintSpan = 64 * 1024;

// A running 64-bit FNV-1a hash; adding bytes in pieces gives the same value as adding them at
// once. The value becomes part of the notes files' names, so a changed hash would no longer find
// notes already written.
class TFnv1a {
public:
    void Add(const void *bytes, size_t count)
    {
        // Unsigned, since a plain char above 127 may be negative and would spread its sign over
        // the upper bits in the xor.
        const auto *p = static_cast<const unsigned char *>(bytes);
        for (size_t i = 0; i < count; ++i)
            hash_ = (hash_ ^ p[i]) * 0x100000001B3ull;
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

std::string withoutTrailingBlanks(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.pop_back();
    return text;
}

std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline gives no extra line for a final line break: "a\n" is one line, "a\n\nb" is three.
    // The '\r' of a CRLF ending is dropped below.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// A note's text as it is kept: lines ending without blanks, no blank lines
// at its end; empty when nothing is written.
std::string tidyNote(const std::string &text)
{
    std::vector<std::string> lines = linesOf(text);
    for (std::string &line : lines)
        line = withoutTrailingBlanks(line);
    // Comes after the trimming, as a line of blanks only is empty just then: "a  \n\n \n" ends as
    // "a". Blank lines before the last written one stay.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::string tidy;
    for (size_t i = 0; i < lines.size(); ++i)
        tidy += (i ? "\n" : "") + lines[i];
    return tidy;
}

bool startsWith(const std::string &text, const std::string &prefix) { return text.rfind(prefix, 0) == 0; }

bool endsWith(const std::string &text, const std::string &suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "note 10234 LSCR": the block the lines after it belong to.
bool parseNoteLine(const std::string &line, TNoteKey &key)
{
    if (!startsWith(line, "note "))
        return false;
    const char *first = line.data() + 5;
    const char *last = line.data() + line.size();
    int32_t offset = 0;
    // from_chars skips no blanks and reports a number beyond int32_t as an error, so such a line
    // is refused and not cut to a wrong offset.
    const auto [end, error] = std::from_chars(first, last, offset);
    // end == last is asked before *end is read: "note 10234" without a tag stops there.
    if (error != std::errc() || offset < 0 || end == last || *end != ' ')
        return false;
    const std::string tag = withoutTrailingBlanks(std::string(end + 1, last));
    if (tag.empty())
        return false;
    // Set only once the whole line has passed; a refused line leaves the caller's key as it was.
    key = TNoteKey(offset, tag);
    return true;
}

// A game file's name as part of a file name of its own.
std::string safeNamePart(const std::string &name)
{
    std::string safe;
    for (char c : name.substr(0, 100)) {
        const auto u = static_cast<unsigned char>(c);
        // One underscore for each character, so "a:b?.dat" becomes "a_b_.dat".
        safe += (u < 32 || std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) ? '_' : c;
    }
    return safe.empty() ? std::string("game") : safe;
}

// A name beside path that no file has yet: path + suffix, then with ".2", ".3", ...
std::string freeNameBeside(const std::string &path, const std::string &suffix)
{
    std::error_code error;
    std::string name = path + suffix;
    for (int n = 2; fs::exists(name, error); ++n)
        name = path + suffix + "." + std::to_string(n);
    return name;
}

// Whether a block of the offset and tag lies at or below the level.
bool blockAt(TAnalyzer &analyzer, TBlock *parent, const TNoteKey &key, int depth)
{
    // Bounds the recursion when a file's blocks nest too deeply.
    if (depth > TAnalyzer::kMaxTreeDepth)
        return false;
    // Lives until the recursion below returns, which keeps the blocks behind child.get() alive.
    TAnalyzeResult children;
    analyzer.Analyze(parent, children);
    for (const auto &child : children.Blocks) {
        // A block covers its offset up to but not including End(): one from 100 to 200 is entered
        // for 199 and skipped for 200. Only branches that can hold the key are analysed.
        if (child->Offset > key.Offset || key.Offset >= child->End())
            continue;
        // The key's tag has lost its trailing blanks, so the block's tag must lose them too before
        // they are compared.
        if (child->Offset == key.Offset && child->Spec && withoutTrailingBlanks(child->Spec->Tag) == key.Tag)
            return true;
        if (analyzer.HasChildren(child.get()) && blockAt(analyzer, child.get(), key, depth + 1))
            return true;
    }
    return false;
}

}  // namespace

TFileFingerprint FingerprintOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::error_code error;
    const auto size = static_cast<int64_t>(fs::file_size(path, error));
    if (!in || error)
        throw EReadError(Format("Cannot read \"%s\"", {path}));
    TFnv1a hash;
    // The size goes in byte by byte, lowest first, so the hash does not depend on the machine's
    // byte order.
    for (int shift = 0; shift < 64; shift += 8) {
        const auto byte = static_cast<unsigned char>(uint64_t(size) >> shift);
        hash.Add(&byte, 1);
    }
    // The head, then the part of the tail that the head did not cover.
    const int64_t head = std::min(size, kFingerprintSpan);
    // With a span of 65536, a file of 50000 bytes is all head and its tail is empty; one of 100000
    // has its tail start at 65536, so no byte counts twice; one of 200000 has it start at 134464,
    // and the bytes between are not read.
    const int64_t tailStart = std::max(head, size - kFingerprintSpan);
    std::vector<char> buffer(static_cast<size_t>(kFingerprintSpan));
    for (const auto &[start, count] : {std::pair{int64_t(0), head}, std::pair{tailStart, size - tailStart}}) {
        if (count <= 0)
            continue;
        in.seekg(start);
        in.read(buffer.data(), count);
        // A short read raises an error, since a hash over fewer bytes would be the key of some
        // other file.
        if (in.gcount() != count)
            throw EReadError(Format("Cannot read \"%s\"", {path}));
        hash.Add(buffer.data(), static_cast<size_t>(count));
    }
    return {size, hash.Value()};
}

std::string FingerprintText(const TFileFingerprint &fingerprint)
{
    // Each half is padded to 8 digits, so a hash of 1 still gives 16 digits, and the names built
    // from it keep one length.
    return Format("%.8x%.8x", {unsigned(fingerprint.Hash >> 32), unsigned(fingerprint.Hash & 0xFFFFFFFFu)});
}

// Trimming here lets map lookups match; code that sets Tag directly has to trim it itself.
TNoteKey::TNoteKey(int32_t offset, const std::string &tag) : Offset(offset), Tag(withoutTrailingBlanks(tag)) {}

// ---- TAnnotations ------------------------------------------------------------

TAnnotations::TAnnotations(std::string notesFile, std::string gameFileName, TFileFingerprint fingerprint,
                           const TLogger &log)
    : notesFile_(std::move(notesFile)), gameFileName_(std::move(gameFileName)), fingerprint_(fingerprint), log_(log)
{
    load();
}

void TAnnotations::load()
{
    std::error_code error;
    if (!fs::exists(notesFile_, error))
        return;
    std::ifstream in(notesFile_, std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    // An empty file passes this test, as the failed copy marks whole and not in; it is then found
    // to lack the header.
    if (!in) {
        // Not read is not empty: the file must not be written over.
        damaged_ = true;
        log_.Warning(Format("Cannot read the notes file \"%s\"; it is kept as it is", {notesFile_}));
        return;
    }
    const std::vector<std::string> lines = linesOf(whole.str());
    int unread = 0;
    bool headerSeen = false;
    // parseNoteLine refuses negative offsets, so -1 cannot be a note's key and stands for "no note
    // open".
    const TNoteKey none(-1, "");
    TNoteKey current = none;
    std::vector<std::string> text;
    // Stores the note read so far, if it has any text, and makes ready for the next one.
    auto finishNote = [&] {
        if (current != none) {
            std::string joined;
            for (size_t i = 0; i < text.size(); ++i)
                joined += (i ? "\n" : "") + text[i];
            if (const std::string note = tidyNote(joined); !note.empty())
                notes_[current] = note;
        }
        current = none;
        text.clear();
    };
    for (const std::string &line : lines) {
        TNoteKey key;
        if (!headerSeen && withoutTrailingBlanks(line) == kHeader) {
            headerSeen = true;
        } else if (startsWith(line, "|") && current != none) {
            // Takes off the bar and at most one blank, so a line's own indentation stays: "|  x"
            // gives " x", and "|" an empty line.
            text.push_back(line.substr(line.size() > 1 && line[1] == ' ' ? 2 : 1));
        } else if (parseNoteLine(line, key)) {
            finishNote();
            current = key;
        } else if (withoutTrailingBlanks(line).empty()) {
            // A blank line does not close the note: a "|" line after it still adds to the same
            // text.
            continue;
        } else if (headerSeen && current == none &&
                   (startsWith(line, "file:") || startsWith(line, "size:") || startsWith(line, "key:"))) {
            // The header's values are read over, not compared with the fingerprint. After the
            // first note such a line counts as unread.
            continue;
        } else {
            ++unread;
        }
    }
    // The last note has no "note" line after it to close it.
    finishNote();
    // The notes that were read stay in use; the flag only changes what Save does with the old
    // file.
    if (unread > 0 || !headerSeen) {
        damaged_ = true;
        log_.Warning(Format("%d lines of the notes file \"%s\" are not notes; the file is kept as \"%s\" when "
                            "a note is next saved",
                            {unread + (headerSeen ? 0 : 1), notesFile_, notesFile_ + ".damaged"}));
    }
}

std::string TAnnotations::Note(int32_t offset, const std::string &tag) const
{
    if (notes_.empty())
        return {};
    const auto found = notes_.find(TNoteKey(offset, tag));
    return found == notes_.end() ? std::string() : found->second;
}

void TAnnotations::SetNote(int32_t offset, const std::string &tag, const std::string &text)
{
    const TNoteKey key(offset, tag);
    const std::string note = tidyNote(text);
    const auto found = notes_.find(key);
    // Removing a note that is not there, or setting the text it already has, leaves the file
    // untouched. Past this point an empty note means that found is valid to erase.
    if (note.empty() ? found == notes_.end() : (found != notes_.end() && found->second == note))
        return;
    if (note.empty())
        notes_.erase(found);
    else
        notes_[key] = note;
    // Set before Save, which returns at once without it; when writing throws, it stays set for a
    // later try.
    unsaved_ = true;
    Save();
}

std::string TAnnotations::text() const
{
    std::string out = std::string(kHeader) + "\n";
    out += "file: " + gameFileName_ + "\n";
    out += "size: " + std::to_string(fingerprint_.Size) + "\n";
    out += "key: " + FingerprintText(fingerprint_) + "\n";
    // The map is ordered by offset, then tag, so the same notes give the same bytes.
    for (const auto &[key, note] : notes_) {
        out += "\nnote " + std::to_string(key.Offset) + " " + key.Tag + "\n";
        // The bar before each line keeps a note's own text, even "note 5 SCRP", from being read
        // back as the start of a note.
        for (const std::string &line : linesOf(note))
            out += line.empty() ? "|\n" : "| " + line + "\n";
    }
    return out;
}

void TAnnotations::Save()
{
    if (!unsaved_)
        return;
    std::error_code error;
    fs::create_directories(fs::path(notesFile_).parent_path(), error);
    if (damaged_ && fs::exists(notesFile_, error)) {
        const std::string kept = freeNameBeside(notesFile_, ".damaged");
        // Must come before the writing, which would replace the lines that were not read. When it
        // fails, both flags stay set and nothing is written.
        if (::rename(notesFile_.c_str(), kept.c_str()) != 0)
            throw EWriteError(Format("Cannot keep the notes file \"%s\" as \"%s\"", {notesFile_, kept}));
        log_.Warning(Format("The notes file \"%s\" that could not be read whole is kept as \"%s\"",
                            {notesFile_, kept}));
    }
    // The unread lines now lie under another name, so a retry after a failed write has nothing to
    // set aside.
    damaged_ = false;
    const std::string bytes = text();
    TSafeFileWriter writer(notesFile_);
    writer.Write(bytes.data(), bytes.size());
    // The bytes are synced before Commit, so that the finished file takes the place of the old one
    // with its contents on disk.
    writer.Sync();
    writer.Commit();
    unsaved_ = false;
}

// ---- TAnnotationStore --------------------------------------------------------

TAnnotationStore::TAnnotationStore(std::string folder, const TLogger &log) : folder_(std::move(folder)), log_(log) {}

TAnnotationStore::~TAnnotationStore()
{
    for (auto &[key, notes] : byKey_) {
        // Caught for each file by itself: one that fails does not keep the others from being
        // written, and no exception may leave a destructor.
        try {
            notes->Save();
        } catch (const std::exception &e) {
            log_.Error(e.what());
        }
    }
}

std::string TAnnotationStore::notesFileFor(const std::string &gameFile, const TFileFingerprint &fingerprint) const
{
    // Built up step by step: g++ 12 warns falsely of "." + a temporary.
    std::string key(1, '.');
    key += FingerprintText(fingerprint);
    key += kNotesExtension;
    const std::string name = safeNamePart(fs::path(gameFile).filename().string());
    std::vector<std::string> mine, sameName;
    std::error_code error;
    // A folder that does not exist yet sets error and gives no entries, so the function goes on to
    // the new name.
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        // Only the end of the name counts, so the notes of a renamed game file are found under its
        // former name.
        if (endsWith(entry, key))
            mine.push_back(entry);
        else if (startsWith(entry, name + ".") && endsWith(entry, kNotesExtension))
            sameName.push_back(entry);
    }
    if (!mine.empty()) {
        // Directory order is not fixed; sorting picks the same file each time when several carry
        // the key.
        std::sort(mine.begin(), mine.end());
        return (fs::path(folder_) / mine.front()).string();
    }
    // Notes of an earlier edition of the file (patched, say) do not apply
    // to this one, but the user should know where they are.
    for (const std::string &other : sameName)
        log_.Warning(Format("The notes in \"%s\" were written for another file named %s (other contents); they "
                            "are kept, not shown",
                            {(fs::path(folder_) / other).string(), fs::path(gameFile).filename().string()}));
    // Only a name, such as "tentacle.001.9F3A0C1D2E3F4A5B.txt"; Save creates the file.
    return (fs::path(folder_) / (name + key)).string();
}

const TAnnotations *TAnnotationStore::ShownNotesFor(const std::string &gameFile)
{
    // Fingerprinting reads up to 128 KiB of the game: not worth it for a
    // folder without notes.
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error))
        if (endsWith(it->path().filename().string(), kNotesExtension))
            return ForFile(gameFile);
    return nullptr;
}

TAnnotations *TAnnotationStore::ForFile(const std::string &gameFile)
{
    // Two codes, as a success of the second call would clear the error of the first.
    std::error_code sizeError, timeError;
    const auto size = static_cast<int64_t>(fs::file_size(gameFile, sizeError));
    const auto modified = fs::last_write_time(gameFile, timeError).time_since_epoch().count();
    // An unchanged size and time spare reading the file again. If either could not be had, the
    // remembered entry is passed over and the file is fingerprinted.
    if (auto seen = byPath_.find(gameFile);
        !sizeError && !timeError && seen != byPath_.end() && seen->second.Size == size &&
        seen->second.ModifiedAt == modified)
        return seen->second.Notes;
    TFileFingerprint fingerprint;
    try {
        fingerprint = FingerprintOf(gameFile);
    } catch (const std::runtime_error &e) {
        log_.Warning(Format("No notes for \"%s\": %s", {gameFile, e.what()}));
        // The failure is not remembered, so the next call tries the file again.
        return nullptr;
    }
    // A new key gives an empty slot that is filled below; a known one gives the notes that another
    // path of the same contents already uses.
    std::unique_ptr<TAnnotations> &notes = byKey_[{fingerprint.Size, fingerprint.Hash}];
    if (!notes)
        notes = std::make_unique<TAnnotations>(notesFileFor(gameFile, fingerprint),
                                               fs::path(gameFile).filename().string(), fingerprint, log_);
    // The plain pointer stays valid because byKey_ owns the notes and its entries are not erased
    // while the store lives.
    byPath_[gameFile] = {size, modified, notes.get()};
    return notes.get();
}

void ReportNotesWithoutBlock(const TAnnotations &notes, TAnalyzer &analyzer, const std::string &fileName)
{
    if (notes.Notes().empty())
        return;
    // Made before SetFile, while the analyser is still on the caller's file.
    TCurrentFileSaver saver(analyzer);
    analyzer.SetFile(fileName);
    for (const auto &[key, note] : notes.Notes()) {
        bool found = false;
        // Inside the loop, so that a failed search for one note still lets the others be looked
        // for.
        try {
            found = blockAt(analyzer, nullptr, key, 0);
        } catch (const std::runtime_error &) {
            // A damaged file lists less: its notes are reported as not found.
        }
        if (!found)
            analyzer.Log().Warning(Format("The note on the %s block at offset %d finds no such block in %s; the "
                                          "note is kept in \"%s\"",
                                          {key.Tag, key.Offset, fileName, notes.NotesFile()}));
    }
}
