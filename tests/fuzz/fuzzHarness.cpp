/*
 * Turns a buffer of arbitrary bytes into a game file on disk and drives the program's readers over
 * it. A TSession writes and opens the file, ForEachBlock reads its tree on the way down, and
 * DecodeBlock hands a block to whichever interface its decoder implements. A std::runtime_error
 * ends just the step wrapped in Expecting, so later steps still run, while a broken check traps,
 * which no handler catches. Sessions of one process share a work folder, so a second session of
 * the same name overwrites the first one's file.
 */
#include "fuzzHarness.h"

#include "fixtureBuilders.h"
#include "uCostumeAnimation.h"
#include "uDecodedCel.h"
#include "uDecodedImage.h"
#include "uDecoderTable.h"
#include "uErrors.h"
#include "uExportNames.h"
#include "uExportPlan.h"
#include "uFontText.h"
#include "uGameTextForm.h"
#include "uGameTexts.h"
#include "uRoomImages.h"
#include "uResourceIndex.h"
#include "uRoomPicture.h"
#include "uMidiFile.h"
#include "uSoundExport.h"
#include "uStreams.h"
#include "uTreeWalk.h"
#include "uVideoFrames.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace fuzz {

const std::string &WorkFolder()
{
    static const std::string folder = [] {
        std::string pattern = (access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) +
                              "/delvorin-fuzz-XXXXXX";
        // mkdtemp replaces the six X's in place, which is why the pattern is a writable string and
        // not a literal; its length stays the same.
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    // The folder goes when the process ends normally; a crash leaves it for
    // a look at the files of the last input.
    static const bool removedAtExit = [] {
        // Registered after folder was constructed, so the handler runs before folder's destructor
        // and can still read the path.
        std::atexit([] {
            // The error_code form reports failure without throwing; an exception leaving an exit
            // handler would terminate the process.
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return true;
    }();
    (void)removedAtExit;
    return folder;
}

std::string WriteWorkFile(const std::string &name, const uint8_t *data, size_t size)
{
    const std::string path = WorkFolder() + "/" + name;
    // O_TRUNC matters because names are reused from input to input: without it a short input would
    // keep the tail of a longer one written before it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        std::abort();
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. No
    // progress aborts instead of spinning, and a size of 0 leaves an empty file without a single
    // write.
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += size_t(n);
    }
    ::close(fd);
    return path;
}

void WriteEarlyDirectory()
{
    // The static makes later calls do nothing, so a target that wrote its own "00.LFL" afterwards
    // would keep that one for the rest of the process.
    static const bool written = [] {
        const fixtures::Bytes directory = fixtures::EarlyDirectoryFile(fixtures::EarlyLayout::FirstReleaseA);
        WriteWorkFile("00.LFL", directory.data(), directory.size());
        return true;
    }();
    (void)written;
}

// FileName becomes the full path in the work folder, not the name passed in. It is the first
// member declared, so the file is on disk before Files and Analyzer exist and before the body
// opens it.
TSession::TSession(const std::string &fileName, const uint8_t *data, size_t size)
    : FileName(WriteWorkFile(fileName, data, size))
{
    if (!Files.OpenFile(FileName))
        std::abort();
    Analyzer.SetFile(FileName);
}

TDecoderSet &TSession::Decoders()
{
    if (!decoders_)
        decoders_ = std::make_unique<TDecoderSet>(TDecoderContext{Files, Analyzer, Log});
    return *decoders_;
}

// Takes the session down in the reverse of its set-up: the decoders built from Files and Analyzer
// go first, then the analyser drops its file, and the files close last.
TSession::~TSession()
{
    decoders_.reset();
    Analyzer.SetFile({});
    Files.CloseAll();
}

namespace {

// Depth first, parents before children. The budget is passed by reference and so counts blocks of
// the whole tree, not of one level.
void walk(TSession &session, TBlock &parent, int depth, TWalkGuard &guard, int &budget,
          const std::function<void(TBlock &)> &visit)
{
    // Children are read on demand: until this call the loop below has nothing to go through.
    session.Analyzer.Analyze(&parent, parent.Children);
    for (const auto &child : parent.Children.Blocks) {
        // With a budget of 2, two blocks are visited and the third finds 0 and returns. Each
        // caller up the recursion then finds a negative budget and stops too, so no sibling of an
        // ancestor is visited.
        if (budget-- <= 0)
            return;
        visit(*child);
        if (session.Analyzer.HasChildren(child.get()) && guard.Enter(*child, depth + 1))
            walk(session, *child, depth + 1, guard, budget, visit);
    }
}

} // namespace

// The root is just the starting point and is not passed to visit. Guard and budget are new for
// each call, so one walk does not use up the next one's.
void TSession::ForEachBlock(const std::function<void(TBlock &)> &visit, int maxBlocks)
{
    TWalkGuard guard(Log);
    int budget = maxBlocks;
    walk(*this, *Analyzer.RootBlock(), 0, guard, budget, visit);
}

// Calls may be nested: the innermost one absorbs the error and the work around it goes on.
// std::out_of_range and std::bad_alloc do not derive from std::runtime_error, so they pass
// through.
void Expecting(const std::function<void()> &work)
{
    try {
        work();
    } catch (const std::runtime_error &) {
        // The program's answer to bad input.
    }
}

namespace {

// Also the limit for palettes, room pictures, animations, cels and sounds, which keeps one block
// with a huge count from using up the run.
constexpr int32_t kImagesPerBlock = 4;

// Counts what is written and keeps nothing.
class TDiscardingStream : public TStream {
public:
    int32_t Read(void *, int32_t) override { return 0; }
    int32_t Write(const void *, int32_t count) override
    {
        // A negative count is taken as 0, so the total never shrinks.
        written_ += std::max(count, 0);
        return std::max(count, 0);
    }
    // The offset is ignored: the stream stands at its end at all times, so Seek and Size give the
    // same number.
    int64_t Seek(int64_t, TSeekOrigin) override { return written_; }
    int64_t Size() override { return written_; }

private:
    int64_t written_ = 0;
};
// A video's frames depend on the ones before them: play this many in order,
// then jump back as the viewer's track bar does.
constexpr int32_t kFramesPerVideo = 12;

// The room as its viewer and export read it: contents, a few of its
// pictures, then everything composed.
void decodeRoom(TRoomDecoder &decoder, TSession &session, TBlock &block)
{
    TOpenedRoom room(decoder, session.FileName, block);
    // Not wrapped on its own: the pictures and the composed room both come after it, so a room
    // whose contents can't be read is given up here.
    const TRoomContents contents = ReadRoomContents(decoder, room.Handle());
    const std::vector<TRoomImage> images = ListRoomImages(contents);
    for (size_t n = 0; n < std::min(images.size(), size_t(kImagesPerBlock)); ++n)
        Expecting([&] { DecodeRoomImage(decoder, room.Handle(), contents, images[n]); });
    Expecting([&] { ComposeRoom(decoder, room.Handle()); });
}

void decodeVideo(TVideoDecoder &decoder, TSession &session, TBlock &block)
{
    TVideoFrames frames(decoder, session.FileName, block);
    frames.SetReport([](int32_t, const std::string &) {});
    const int32_t count = std::min(frames.Count(), kFramesPerVideo);
    // A frame that fails does not end the playing. For 12 frames the order is 0 to 11, then 6, 0,
    // 11, 1; for a single frame the range check below drops the 1.
    for (int32_t n = 0; n < count; ++n)
        Expecting([&] { frames.PlayTo(n); });
    // Back to snapshots and on from them.
    for (int32_t n : {count / 2, 0, count - 1, 1})
        if (n >= 0 && n < count)
            Expecting([&] { frames.PlayTo(n); });
    // The decoder itself asked for frames out of order, against whatever
    // its codecs hold; and the sound, as the AVI export walks it.
    const TDecoderHandle handle = decoder.Open(session.FileName, block);
    // Screen and palette are shared by the three calls below, so each frame is decoded over what
    // the one before it left.
    std::vector<uint8_t> screen(size_t(1) << 20);
    TPaletteBuffer palette{};
    // Of an empty video, the -1 is skipped but frame 0 is still asked for.
    for (int32_t n : {count - 1, 0, count / 2}) {
        bool changed = false;
        if (n >= 0)
            Expecting([&] { decoder.DecodeFrame(handle, n, changed, palette, screen); });
    }
    for (int32_t n = 0; n < count; ++n)
        Expecting([&] { decoder.GetFrameAudio(handle, n, [](const uint8_t *, int32_t) {}); });
    // Reached even after failed frames, since each decoding call above has its own Expecting.
    decoder.Close(handle);
}

// The first few animations that move a limb or fail to be read, among the
// first few dozen: most costumes leave their first animations empty.
std::vector<int32_t> animationsToPlay(TCostumeDecoder &costume, TDecoderHandle handle, int32_t count)
{
    constexpr int32_t kAnimationsLookedAt = 64;
    std::vector<int32_t> chosen;
    for (int32_t n = 0; n < std::min(count, kAnimationsLookedAt) && chosen.size() < size_t(kImagesPerBlock); ++n) {
        // Cleared for each animation, so channels of the previous one can't make an empty one look
        // as if it moved.
        TAnimationChannels channels{};
        bool failed = false;
        try {
            costume.GetAnimationChannels(handle, n, channels);
        } catch (const std::runtime_error &) {
            // A failure counts as a reason to choose the animation: composing it then meets the
            // same bad data.
            failed = true;
        }
        if (failed || std::any_of(channels.begin(), channels.end(), [](auto kind) { return kind != 0; }))
            chosen.push_back(n);
    }
    // When nothing moves, the first animation is still played, so a costume with any animation
    // gets at least one composed.
    if (chosen.empty() && count > 0)
        chosen.push_back(0);
    return chosen;
}

// The first interface that matches decides and the rest are not tried. Calls outside an inner
// Expecting, such as the counts, end this decoder's turn through the one in DecodeBlock.
void decodeWith(TDecoder &decoder, TSession &session, TBlock &block)
{
    const std::string &file = session.FileName;
    if (auto *image = dynamic_cast<TImageDecoder *>(&decoder)) {
        const int32_t count = std::min(image->GetImageCount(file, block), kImagesPerBlock);
        for (int32_t n = 0; n < count; ++n)
            Expecting([&] { DecodeImage(*image, file, block, n); });
    } else if (auto *palette = dynamic_cast<TPaletteDecoder *>(&decoder)) {
        const int32_t count = std::min(palette->GetPaletteCount(file, block), kImagesPerBlock);
        for (int32_t n = 0; n < count; ++n)
            Expecting([&] { DecodePalette(*palette, file, block, n); });
    } else if (auto *text = dynamic_cast<TTextDecoder *>(&decoder)) {
        std::vector<std::string> lines;
        text->Decode(file, block, lines);
    } else if (auto *costume = dynamic_cast<TCostumeDecoder *>(&decoder)) {
        const TDecoderHandle handle = costume->Open(file, block);
        // The outer wrapper makes sure Close is reached when the info can't be read; the inner
        // ones let one bad animation or cel pass without losing the others.
        Expecting([&] {
            TCostumeInfo info;
            costume->GetCostumeInfo(handle, info);
            for (int32_t n : animationsToPlay(*costume, handle, info.AnimationCount))
                Expecting([&] { ComposeAnimation(*costume, handle, n, nullptr); });
            for (int32_t n = 0; n < std::min(info.CelCount, kImagesPerBlock); ++n)
                Expecting([&] { DecodeCostumeCel(*costume, handle, n); });
        });
        costume->Close(handle);
    } else if (auto *room = dynamic_cast<TRoomDecoder *>(&decoder)) {
        decodeRoom(*room, session, block);
    } else if (auto *boxes = dynamic_cast<TBoxDecoder *>(&decoder)) {
        DrawBoxBlock(*boxes, file, block);
    } else if (auto *video = dynamic_cast<TVideoDecoder *>(&decoder)) {
        decodeVideo(*video, session, block);
    } else if (auto *font = dynamic_cast<TFontDecoder *>(&decoder)) {
        // What the font viewer shows first.
        DrawFontText(font->ReadFont(file, block), kFontSampleText);
    } else if (auto *sound = dynamic_cast<TSoundDecoder *>(&decoder)) {
        // What export writes of each sound, and the viewer's event listing.
        const int32_t count = std::min(sound->GetSoundCount(file, block), kImagesPerBlock);
        for (int32_t n = 0; n < count; ++n)
            Expecting([&] {
                const TSoundFile written = SoundFileOf(*sound, file, block, n);
                if (written.Extension == ".mid")
                    MidiListing(written.Bytes);
            });
    } else if (auto *binary = dynamic_cast<TBinaryDecoder *>(&decoder)) {
        // Export writes the bytes straight to a file; here they are dropped.
        TDiscardingStream bytes;
        binary->Decode(file, block, bytes);
    }
}

} // namespace

// The manager's choice for the block is narrowed to the named classes. Names are resolved in the
// same decoder set and compared by address, so an empty list matches nothing.
void DecodeBlock(TSession &session, TBlock &block, const std::vector<std::string> &decoderClasses)
{
    TDecoderSet &decoders = session.Decoders();
    TDecoderMan &manager = decoders.Manager();
    for (int32_t number : manager.DecodersFor(block)) {
        TDecoder &decoder = *manager.GetDecoder(number);
        bool wanted = false;
        for (const std::string &name : decoderClasses)
            wanted = wanted || decoders.FindDecoder(name) == &decoder;
        if (!wanted)
            continue;
        // One wrapper per decoder: a failure leaves the next decoder its turn. Describing comes
        // first, so a block whose description fails is not decoded by that decoder.
        Expecting([&] {
            if (!decoder.CanDecode(session.FileName, block))
                return;
            // What `inspect` shows, then what `export` writes.
            TJson description = TJson::Object();
            decoder.Describe(session.FileName, block, description);
            description.Dump();
            decodeWith(decoder, session, block);
        });
    }
}

} // namespace fuzz

namespace fuzz {

const std::vector<std::string> &AllDecoders()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const TDecoderRegistration &line : DecoderRegistrations())
            all.push_back(line.ClassName);
        return all;
    }();
    return names;
}

// One wrapper holds all the steps, so the first program error ends the rest. The walk stops at
// ForEachBlock's default limit of blocks, while the second loop goes through the index's own list.
void IdentifyEveryBlock(TSession &session)
{
    Expecting([&] {
        const TResourceIndex &resources = ResourceIndexOf(session.Analyzer, session.FileName);
        session.ForEachBlock([&](TBlock &block) { resources.Identify(block); });
        // The walk for objects and local scripts, and the numbers commands ask for.
        for (const TResourcePlace &place : resources.Resources())
            resources.Locate({place.Id.Kind, place.Id.Number, place.Id.Room});
        resources.Numbers(TResourceKind::LocalScript, 1);
    });
}

void PlanTheExport(TSession &session)
{
    TExportOptions options;
    options.ScriptForms = ParseScriptForms("all");
    std::vector<TExportJob> jobs;
    // jobs lives outside the wrapper; if planning throws, it stays empty and there is nothing to
    // check.
    Expecting([&] { jobs = PlanExport(session.Analyzer, session.Decoders(), session.FileName, options); });
    for (const TExportJob &job : jobs) {
        try {
            // An unnamed job is checked by its folder alone. The error is caught here and not by
            // Expecting, which would swallow it as an ordinary answer.
            PathInside("/export", job.Name.empty() ? job.Folder : job.Folder + "/" + job.Name);
        } catch (const EDelvorinError &) {
            __builtin_trap();  // a name from the file that would leave the export's folder
        }
    }
}

namespace {

// Whether the text's bytes, written back, are those at its place: in the
// session's file as it is read, in another file (the index) under one of the
// games' keys.
bool givesBackItsBytes(TSession &session, const TGameText &text, uint8_t version)
{
    // Texts name their file without a folder. A file missing from the work folder returns false,
    // which the caller treats as a failed check.
    const std::string path = WorkFolder() + "/" + text.File;
    if (!session.Files.OpenFile(path))
        return false;
    TSCUMMFile &file = *session.Files.GetFile(path);
    const std::string bytes = GameTextBytes(text.Text, version);
    const int64_t at = text.Block + text.Offset;
    // Checked before reading, so an offset outside the file counts as a mismatch rather than a
    // stream error that Expecting would hide.
    if (at < 0 || at + int64_t(bytes.size()) > file.Size())
        return false;
    // The index keeps its room names inverted, as compiled Lua its strings.
    const uint8_t inverted = text.Kind == "room-name" || text.Kind == "lua-string" ? 0xFF : 0x00;
    // An inverted 'A' (0x41) is stored as 0xBE, and 0xBE ^ 0xFF gives 0x41 again. The
    // four-iterator form of std::equal also fails when the lengths differ.
    const auto storedAsGiven = [&] {
        const std::vector<uint8_t> stored = file.ReadBytes(at, int32_t(bytes.size()));
        return std::equal(stored.begin(), stored.end(), bytes.begin(), bytes.end(),
                          [&](uint8_t a, char b) { return uint8_t(a ^ inverted) == uint8_t(b); });
    };
    if (path == session.FileName)
        return storedAsGiven();
    // The key stays set on the session's open file after the loop: the one that matched, or 0xFF
    // when none did.
    for (uint8_t key : {0x00, 0x69, 0xFF}) {
        file.SetXorKey(key);
        if (storedAsGiven())
            return true;
    }
    return false;
}

} // namespace

// The trap inside the callback is no exception, so the wrapper can't absorb it, while a read error
// during the check is absorbed like any other.
void CollectTexts(TSession &session, uint8_t version)
{
    Expecting([&] {
        TGameTexts texts(TDecoderContext{session.Files, session.Analyzer, session.Log});
        texts.Collect(session.FileName, nullptr, [&](const TGameText &text) {
            if ((version == 0 || version > 2) && !givesBackItsBytes(session, text, version))
                __builtin_trap();  // a text whose place holds other bytes
        });
    });
}

void WalkAndDecode(const std::string &fileName, const uint8_t *data, size_t size,
                   const std::vector<std::string> &decoderClasses)
{
    TSession session(fileName, data, size);
    // Holds the offset of the last block reached, even when the walk breaks off, and 0 when there
    // was none; the search by offset below uses it.
    int32_t lastOffset = 0;
    Expecting([&] {
        session.ForEachBlock([&](TBlock &block) {
            lastOffset = block.Offset;
            if (!decoderClasses.empty())
                DecodeBlock(session, block, decoderClasses);
        });
    });
    IdentifyEveryBlock(session);
    // The searches decoders and the command line make.
    Expecting([&] {
        TBlock found;
        session.Analyzer.FindBlock("RMHD", session.FileName, nullptr, 0, found, true);
        session.Analyzer.FindBlockAt(lastOffset, session.FileName, nullptr, found, true);
        session.Analyzer.FindEveryBlock(".TXT", session.FileName, nullptr, [](const TBlock &) {});
    });
}

} // namespace fuzz
