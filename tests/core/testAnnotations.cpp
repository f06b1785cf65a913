// The user's notes: found again by the game file's contents whatever its
// name, kept in a plain text file that is rewritten whole and never lost.
#include "gameFixtures.h"
#include "scratchFolder.h"
#include "uAnalyzer.h"
#include "uAnnotations.h"
#include "uErrors.h"
#include "uFileHandler.h"
#include "uFormat.h"
#include "uLogger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// Binary mode leaves line ends as they are in the file, which the exact comparisons need. A
// missing file gives an empty string.
std::string readText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the text is on disk before the
// next step reads it. What the file held before is replaced.
void writeText(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

// With an error code the iterator does not throw, so a folder that does not exist gives an empty
// list. Sorting is needed because the order of a directory listing is unspecified.
std::vector<std::string> filesIn(const fs::path &folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class AnnotationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The level is ignored and every message is kept, so an empty list means that nothing at
        // all was logged.
        log.SetSink([this](TLogLevel, const std::string &text) { warnings.push_back(text); });
        game = scratch.File("game.001");
        WriteFile(game, ChunkedGame(6).Resource);
        // Only a path: the folder is not made here, so a test that saves a note also shows that
        // the store makes it.
        notesFolder = scratch.File("Annot");
    }

    ScratchFolder scratch;
    TLogger log;
    std::vector<std::string> warnings;
    std::string game, notesFolder;
};

TEST_F(AnnotationsTest, NoteSurvivesARenameOfTheGameFileAndARestart)
{
    {
        // The store goes out of scope before the file is moved, so the second store can know the
        // note only from disk.
        TAnnotationStore store(notesFolder, log);
        ASSERT_NE(store.ForFile(game), nullptr);
        store.ForFile(game)->SetNote(120, "SCRP", "opens the door\nwhen the lever is down");
    }
    const std::string moved = scratch.File("elsewhere/renamed.001");
    // Renaming does not create missing folders.
    fs::create_directories(fs::path(moved).parent_path());
    fs::rename(game, moved);

    TAnnotationStore restarted(notesFolder, log);
    TAnnotations *notes = restarted.ForFile(moved);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->Note(120, "SCRP"), "opens the door\nwhen the lever is down");
    EXPECT_EQ(notes->Note(120, "LSCR"), "") << "the tag is part of the block's key";
    EXPECT_EQ(notes->Note(121, "SCRP"), "");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AnnotationsTest, NotesFileIsPlainTextNamedAfterTheGameFile)
{
    TAnnotationStore store(notesFolder, log);
    TAnnotations *notes = store.ForFile(game);
    // Set out of order on purpose: the file below lists offset 120 before 300.
    notes->SetNote(300, "SOU ", "a voice");
    // Holds the awkward cases together: an empty line, a line that begins with the format's own
    // bar, words that look like a note heading, and blanks at the end.
    notes->SetNote(120, "SCRP", "first line\n\n| a bar and note 5 X\nlast   ");

    const TFileFingerprint fingerprint = FingerprintOf(game);
    const std::string name = "game.001." + FingerprintText(fingerprint) + ".txt";
    // Written whole into place: no temporary file stays beside it.
    EXPECT_EQ(filesIn(notesFolder), std::vector<std::string>({name}));
    EXPECT_EQ(notes->NotesFile(), (fs::path(notesFolder) / name).string());
    // Each line of a note gets "| " in front, and an empty one a bare "|". A line "| a bar" is
    // thus stored as "| | a bar" and cannot be taken for part of the format. Blanks at the end of
    // a line are dropped, as after "last", and the tag "SOU " is written without its blank.
    EXPECT_EQ(readText(notes->NotesFile()), "Delvorin notes\n"
                                            "file: game.001\n"
                                            "size: " + std::to_string(fingerprint.Size) + "\n"
                                            "key: " + FingerprintText(fingerprint) + "\n"
                                            "\n"
                                            "note 120 SCRP\n"
                                            "| first line\n"
                                            "|\n"
                                            "| | a bar and note 5 X\n"
                                            "| last\n"
                                            "\n"
                                            "note 300 SOU\n"
                                            "| a voice\n");
    // What reads back is what was written, lines that look like the
    // format's own included; a tag's trailing blank does not count.
    TAnnotationStore again(notesFolder, log);
    // Reading takes off just one bar, so the bar that belongs to the text comes back.
    EXPECT_EQ(again.ForFile(game)->Note(120, "SCRP"), "first line\n\n| a bar and note 5 X\nlast");
    EXPECT_EQ(again.ForFile(game)->Note(300, "SOU"), "a voice");
}

TEST_F(AnnotationsTest, BlankTextRemovesTheNote)
{
    TAnnotationStore store(notesFolder, log);
    TAnnotations *notes = store.ForFile(game);
    notes->SetNote(120, "SCRP", "kept");
    notes->SetNote(200, "LSCR", "dropped");
    // A text of nothing but blanks and line breaks counts as empty, and setting it deletes the
    // note instead of storing an empty one.
    notes->SetNote(200, "LSCR", "  \n\n  ");
    EXPECT_EQ(notes->Notes().size(), 1u);
    // A fresh store reads from disk, so this shows that the removal was saved too, and not only
    // made in memory.
    TAnnotationStore again(notesFolder, log);
    EXPECT_EQ(again.ForFile(game)->Note(200, "LSCR"), "");
    EXPECT_EQ(again.ForFile(game)->Note(120, "SCRP"), "kept");
}

TEST_F(AnnotationsTest, FingerprintFollowsTheContentsNotTheName)
{
    // The fixture is built a second time; the "a copy" case relies on the builder giving the same
    // bytes for the same arguments.
    const Bytes original = ChunkedGame(6).Resource;
    const TFileFingerprint base = FingerprintOf(game);
    struct TCase {
        const char *What;
        Bytes Contents;
        bool Same;
    };
    Bytes firstByte = original, lastByte = original, longer = original;
    // Flipping one bit keeps the size, so these two cases fail if only the size is looked at. The
    // added zero byte changes the size instead.
    firstByte[0] ^= 1;
    lastByte.back() ^= 1;
    longer.push_back(0);
    const TCase cases[] = {{"a copy", original, true},
                           {"the first byte changed", firstByte, false},
                           {"the last byte changed", lastByte, false},
                           {"one byte more", longer, false}};
    for (const TCase &c : cases) {
        // Each case overwrites the same file, whose name differs from that of the base, so only
        // the contents can decide the result.
        const std::string other = scratch.File("other.001");
        WriteFile(other, c.Contents);
        EXPECT_EQ(FingerprintOf(other) == base, c.Same) << c.What;
    }
    // The fingerprint itself throws for a file that cannot be read; the store turns that into a
    // null pointer and a warning.
    EXPECT_THROW(FingerprintOf(scratch.File("missing.001")), EReadError);
}

TEST_F(AnnotationsTest, CopiesShareTheirNotesAndAnUnreadableFileHasNone)
{
    const std::string copy = scratch.File("copy.001");
    fs::copy_file(game, copy);
    TAnnotationStore store(notesFolder, log);
    // The pointers are equal: the store keeps one set of notes per contents, not per path, so an
    // edit made through one copy shows in the other at once.
    EXPECT_EQ(store.ForFile(game), store.ForFile(copy));
    // Callers have to check for null before they use the notes.
    EXPECT_EQ(store.ForFile(scratch.File("missing.001")), nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("missing.001"), std::string::npos) << warnings[0];
}

// Commands that only show notes skip reading the game file while there are
// none; once a notes file exists they find the notes as the editor does.
TEST_F(AnnotationsTest, ShowingNotesReadsTheGameOnlyWhenTheFolderHoldsNotes)
{
    const std::string missing = scratch.File("missing.001");
    {
        TAnnotationStore store(notesFolder, log);
        // The missing file serves as a probe: any attempt to read it would leave a warning.
        EXPECT_EQ(store.ShownNotesFor(missing), nullptr);
        EXPECT_EQ(store.ShownNotesFor(game), nullptr);
        // The message is put together only when the check fails, so warnings[0] exists whenever it
        // is read.
        EXPECT_TRUE(warnings.empty()) << "the missing file was read: " << warnings[0];
        // This makes the folder and its first notes file, which is what changes the answers of the
        // next store.
        store.ForFile(game)->SetNote(8, "LOFF", "offsets");
    }
    TAnnotationStore restarted(notesFolder, log);
    const TAnnotations *notes = restarted.ShownNotesFor(game);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->Note(8, "LOFF"), "offsets");
    EXPECT_EQ(restarted.ShownNotesFor(missing), nullptr);
    EXPECT_EQ(warnings.size(), 1u) << "with notes about, the missing file is looked at and named";
}

TEST_F(AnnotationsTest, DamagedNotesFileIsKeptBesideTheNewOne)
{
    // Has to be the very name the store works out from the game file, or the damaged file would
    // not be found.
    const std::string name = "game.001." + FingerprintText(FingerprintOf(game)) + ".txt";
    const std::string path = (fs::path(notesFolder) / name).string();
    fs::create_directories(notesFolder);
    // Three lines cannot be read: the one typed by hand, a note without a tag, and a note whose
    // offset is no number. The absent file, size and key lines are not counted, and the note
    // before the damage is still used.
    const std::string damaged = "Delvorin notes\n"
                                "note 120 SCRP\n"
                                "| still read\n"
                                "a line typed by hand\n"
                                "note 5 \n"
                                "note x SCRP\n";
    writeText(path, damaged);

    TAnnotationStore store(notesFolder, log);
    TAnnotations *notes = store.ForFile(game);
    EXPECT_EQ(notes->Note(120, "SCRP"), "still read");
    // One warning for the whole file, with the number of bad lines, rather than one for each.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("3 lines"), std::string::npos) << warnings[0];
    // Nothing is written over until a note changes; then the old file stays.
    EXPECT_EQ(readText(path), damaged);
    // The first change moves the damaged text to a ".damaged" file, then the new file gets the
    // note that could be read as well as the new one.
    notes->SetNote(200, "LSCR", "new");
    EXPECT_EQ(readText(path + ".damaged"), damaged);
    TAnnotationStore again(notesFolder, log);
    EXPECT_EQ(again.ForFile(game)->Note(120, "SCRP"), "still read");
    EXPECT_EQ(again.ForFile(game)->Note(200, "LSCR"), "new");
}

TEST_F(AnnotationsTest, FailedWriteKeepsTheNoteAndTheNextChangeWritesIt)
{
    // A file stands where the folder would be made.
    writeText(notesFolder, "not a folder");
    TAnnotationStore store(notesFolder, log);
    TAnnotations *notes = store.ForFile(game);
    // The note is stored in memory before the write is tried, so the exception does not lose what
    // the user typed; Unsaved() tells that the disk is behind.
    EXPECT_ANY_THROW(notes->SetNote(120, "SCRP", "typed"));
    EXPECT_EQ(notes->Note(120, "SCRP"), "typed");
    EXPECT_TRUE(notes->Unsaved());

    fs::remove(notesFolder);
    // Since the file is written whole each time, saving the second note also saves the first,
    // whose own write failed.
    notes->SetNote(200, "LSCR", "second");
    EXPECT_FALSE(notes->Unsaved());
    TAnnotationStore again(notesFolder, log);
    EXPECT_EQ(again.ForFile(game)->Note(120, "SCRP"), "typed");
}

TEST_F(AnnotationsTest, NotesOfAnotherFileOfTheSameNameAreNamedInTheLog)
{
    {
        TAnnotationStore store(notesFolder, log);
        store.ForFile(game)->SetNote(120, "SCRP", "old edition");
    }
    const std::string oldNotes = filesIn(notesFolder).front();
    // Other contents give another fingerprint, so the notes file of the old edition no longer
    // matches although its name also starts with "game.001".
    WriteFile(game, ChunkedGame(5).Resource);  // a new edition under the same name
    TAnnotationStore store(notesFolder, log);
    EXPECT_EQ(store.ForFile(game)->Note(120, "SCRP"), "");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(oldNotes), std::string::npos) << warnings[0];
    // Looking up notes writes nothing: the old file stays and no empty one appears for the new
    // edition.
    EXPECT_EQ(filesIn(notesFolder), std::vector<std::string>({oldNotes}));
}

TEST_F(AnnotationsTest, NotesWithoutTheirBlockAreReportedAndKept)
{
    // Built only for its offsets; the file on disk comes from the same call in SetUp, so they hold
    // for it too.
    const Game fixture = ChunkedGame(6);
    TSCUMMFileHandler files;
    ASSERT_TRUE(files.OpenFile(game));
    TAnalyzer analyzer(files, log);
    TAnnotationStore store(notesFolder, log);
    TAnnotations *notes = store.ForFile(game);
    const auto script42 = static_cast<int32_t>(fixture.At.at("script42"));
    const auto room3 = static_cast<int32_t>(fixture.At.at("room3"));
    // Two notes that fit and two that do not: one has the right offset with a wrong tag, the other
    // the right tag one byte too far. Offset and tag must both match a block.
    notes->SetNote(script42, "SCRP", "a script at its place");
    notes->SetNote(room3, "ROOM", "a room inside its container");
    notes->SetNote(script42, "LSCR", "the tag is not there");
    notes->SetNote(script42 + 1, "SCRP", "no block starts there");

    ReportNotesWithoutBlock(*notes, analyzer, game);
    ASSERT_EQ(warnings.size(), 2u);
    for (const std::string &warning : warnings)
        EXPECT_NE(warning.find(notes->NotesFile()), std::string::npos) << warning;
    // The warnings follow the order of the offsets, script42 before script42 + 1, so each can be
    // checked by its index.
    EXPECT_NE(warnings[0].find(Format("LSCR block at offset %d", {script42})), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find(Format("SCRP block at offset %d", {script42 + 1})), std::string::npos)
        << warnings[1];
    // Reporting removes nothing, and two notes at the same offset with different tags count
    // separately.
    EXPECT_EQ(notes->Notes().size(), 4u);
    EXPECT_EQ(analyzer.CurrentFileName(), "") << "the analyser's current file is left as it was";
}

}  // namespace
