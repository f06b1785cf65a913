// Writes the seed corpora of the fuzz targets into one folder: the test
// fixtures, and cuts of the real game files when their folder is given
// (heads of files, whole rooms, strip pictures), never more than a few
// dozen kilobytes each. Usage: delvorin-fuzz-seeds OUT [SHARED-DATA]
#include "costumeFixtures.h"
#include "fixtureBuilders.h"
#include "fontFixtures.h"
#include "gameFixtures.h"
#include "fuzzHarness.h"
#include "gzipMember.h"
#include "scummV5Fixtures.h"
#include "smushEncoder.h"
#include "soundFixtures.h"
#include "uGameVersionGuess.h"
#include "uVideoSnapshots.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace fs = std::filesystem;
using fixtures::Bytes;

namespace {

// Used in two ways: files are cut to it or to half of it, while blocks beyond it are left out
// whole, as a cut block would no longer match its size field.
constexpr size_t kMaxSeed = 96 * 1024;
// Also the limit for charsets, for costumes of each tag and for scripts of each tag.
constexpr int kRoomsPerFile = 4;
// The first byte of the font target's inputs that puts the font in a
// resource file, and the top bit of the identification target's that makes
// the bytes the resource file.
constexpr uint8_t kFontInResourceFile = 1;
// The low seven bits still pick the generation: 0x80 | 2 is 0x82, the third generation with the
// bytes as its resource file.
constexpr uint8_t kResourceFuzzed = 0x80;

// A file shorter than the limit comes back whole. One that can't be opened reads nothing and gives
// an empty result, not an error.
Bytes readHead(const fs::path &path, size_t most)
{
    std::ifstream in(path, std::ios::binary);
    Bytes bytes(most);
    in.read(reinterpret_cast<char *>(bytes.data()), std::streamsize(most));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

// All seeds lie side by side in one folder, so a repeated name means the same path; callers build
// stems, tags and counters into the names.
void write(const fs::path &folder, const std::string &name, const Bytes &bytes)
{
    fixtures::WriteFile((folder / name).string(), bytes);
}

// A room's strip picture as the strip codec target takes it: height - 1,
// strips, no transparent colour, then the SMAP block.
void writeStripSeed(const fs::path &out, const std::string &name, fuzz::TSession &session, const TBlock &room)
{
    TBlock header, strips;
    TBlock copy;
    // The room is const here, so the searches get a copy of it as their parent block.
    copy.CopyFrom(room);
    TAnalyzer &analyzer = session.Analyzer;
    // The size is looked at last, after both searches have succeeded. A room without a header or
    // strips gives no seed.
    if (!analyzer.FindBlock("RMHD", session.FileName, &copy, 0, header, false) ||
        !analyzer.FindBlock("SMAP", session.FileName, &copy, 0, strips, true) || strips.Size > int32_t(kMaxSeed))
        return;
    // Width and height are the first two words after the eight bytes of tag and size.
    const int width = analyzer.WordAt(int64_t(header.Offset) + 8), height = analyzer.WordAt(int64_t(header.Offset) + 10);
    // A 320 by 200 room gives 199, 40, 255. The clamp to 1..256 keeps height - 1 within a byte,
    // and pictures of more than 255 strips of 8 pixels are entered as 255.
    Bytes seed = {uint8_t(std::clamp(height, 1, 256) - 1), uint8_t(std::min(width / 8, 255)), 255};
    const Bytes smap = analyzer.Files().GetFile(session.FileName)->ReadBytes(strips.Offset, strips.Size);
    seed.insert(seed.end(), smap.begin(), smap.end());
    write(out, "strips-" + name, seed);
}

// The code of a few script blocks of a resource file, after the version
// byte that the script target reads first.
void writeScriptSeeds(const fs::path &out, const fs::path &file, fuzz::TSession &session)
{
    const uint8_t version = InferGameVersion(session.Analyzer, session.FileName).Version;
    // Version 0 means no version was inferred; the seed's first byte could not be given then.
    if (version == 0)
        return;
    // Eight bytes of tag and size are cut from each block, and from a local script its number as
    // well: 1 byte up to version 6, 2 in version 7, 4 in version 8. So LSCR loses 9, 10 or 12
    // bytes.
    for (const std::string tag : {"SCRP", "LSCR", "ENCD", "EXCD"}) {
        // The target gives local scripts a number of its own.
        const int32_t header = 8 + (tag != "LSCR" ? 0 : version >= 8 ? 4 : version == 7 ? 2 : 1);
        int scripts = 0;
        session.Analyzer.FindEveryBlock(tag, session.FileName, nullptr, [&](const TBlock &script) {
            // A block no longer than its header has no code. The counter restarts for each tag and
            // counts written scripts only, so skipped blocks leave no gaps in the names.
            if (scripts >= kRoomsPerFile || script.Size <= header || script.Size > int32_t(kMaxSeed))
                return;
            const Bytes code =
                session.Files.GetFile(session.FileName)->ReadBytes(script.Offset + header, script.Size - header);
            // The target computes first byte % 8 + 1, so version 5 is written as 4.
            write(out, "script-" + file.stem().string() + "-" + tag + std::to_string(scripts++),
                  fixtures::Concat({Bytes{uint8_t(version - 1)}, code}));
        });
    }
}

// A script block cut from a version 5 game (a file of one block, from its
// tag), as the script target takes it.
void writeBlockScriptSeed(const fs::path &out, const fs::path &file)
{
    const Bytes block = readHead(file, kMaxSeed);
    // Nine bytes is the longest header below, so anything that passes has at least one byte of
    // code and the tag can be read.
    if (block.size() <= 9)
        return;
    const std::string tag(block.begin(), block.begin() + 4);
    // Any tag but these two gives 0 and writes nothing. The 4 in front of the code is version 5
    // for the target.
    const size_t header = tag == "SCRP" ? 8 : tag == "LSCR" ? 9 : 0;
    if (header)
        write(out, "script-" + file.stem().string(), fixtures::Concat({Bytes{4}, Bytes(block.begin() + long(header), block.end())}));
}

// Whole rooms and costumes of a resource file, as files of their own.
void writeRooms(const fs::path &out, const fs::path &file)
{
    // At most 64 MiB are taken. The session works on its own copy in the work folder, and the
    // offsets used below are offsets in that copy.
    const Bytes bytes = readHead(file, size_t(64) << 20);
    // The extension is kept because the file's name is part of how it is read; sample.001 becomes
    // rooms.001.
    fuzz::TSession session("rooms" + file.extension().string(), bytes.data(), bytes.size());
    int rooms = 0;
    // One wrapper for the whole file: an error ends the remaining searches, but seeds already
    // written stay.
    fuzz::Expecting([&] {
        session.Analyzer.FindEveryBlock("ROOM", session.FileName, nullptr, [&](const TBlock &room) {
            if (rooms >= kRoomsPerFile || room.Size > int32_t(kMaxSeed))
                return;
            // The same name serves two targets under two prefixes: the first room of sample.001
            // gives room-sample-0.001 and strips-sample-0.001.
            const std::string name = file.stem().string() + "-" + std::to_string(rooms++) + ".001";
            write(out, "room-" + name, session.Files.GetFile(session.FileName)->ReadBytes(room.Offset, room.Size));
            writeStripSeed(out, name, session, room);
        });
        int charsets = 0;
        session.Analyzer.FindEveryBlock("CHAR", session.FileName, nullptr, [&](const TBlock &charset) {
            if (charsets >= kRoomsPerFile || charset.Size > int32_t(kMaxSeed))
                return;
            // The font target drops its first byte before reading, so the charset block needs the
            // selecting byte in front; rooms and costumes go to targets that take the input whole.
            write(out, "font-" + file.stem().string() + "-" + std::to_string(charsets++) + ".001",
                  fixtures::Concat({Bytes{kFontInResourceFile},
                                    session.Files.GetFile(session.FileName)->ReadBytes(charset.Offset, charset.Size)}));
        });
        for (const char *tag : {"COST", "AKOS"}) {
            // A counter per tag, so a file with both kinds gives up to four costumes of each.
            int costumes = 0;
            session.Analyzer.FindEveryBlock(tag, session.FileName, nullptr, [&](const TBlock &costume) {
                if (costumes >= kRoomsPerFile || costume.Size > int32_t(kMaxSeed))
                    return;
                const std::string name = file.stem().string() + "-" + tag + std::to_string(costumes++) + ".001";
                write(out, "costume-" + name,
                      session.Files.GetFile(session.FileName)->ReadBytes(costume.Offset, costume.Size));
            });
        }
        // Runs last and in the same wrapper, so a failed search above leaves the file without
        // script seeds.
        writeScriptSeeds(out, file, session);
    });
}

// A video of flat pictures of the smallest size the decoder draws, with
// sound packets or the tracks of the later games, a stored and a fetched
// frame and a palette change.
Bytes flatVideo(int frameCount, bool packets, bool tracks)
{
    using namespace fixtures::smush;
    std::vector<Bytes> frames;
    for (int k = 0; k < frameCount; ++k) {
        // Each frame is one colour, 1 + k, so neighbouring frames always differ while the picture
        // itself stays short when coded.
        const Picture flat{320, 200, Bytes(320 * 200, uint8_t(1 + k))};
        std::vector<Bytes> chunks = {FrameObject(1, 320, 200, Codec1Data(flat))};
        // Inserted at the front so that the palette and the store come before the frame's picture.
        // The fetch is in the fourth frame, so a video of three frames stores but never fetches.
        if (k == 1)
            chunks.insert(chunks.begin(), {NewPalette(TestPalette(k)), Store()});
        if (k == 3)
            chunks.insert(chunks.begin(), Fetch());
        if (packets)
            chunks.push_back(SoundChunk(SoundPacket(uint8_t(k % 6), fixtures::Filled(400, uint8_t(20 + k)))));
        // Frames take turns between tracks 1 and 2, with k / 2 as the index: frames 0 and 1 open
        // the two tracks with a Saud header, frames 2 and 3 continue them with bare samples.
        if (tracks) {
            const Bytes samples = fixtures::Filled(300, 0x90);
            const uint16_t index = uint16_t(k / 2);
            chunks.push_back(soundfix::TrackChunk(uint16_t(1 + k % 2), index, 127, 0,
                                                  index ? samples : soundfix::Saud({}, samples)));
        }
        frames.push_back(Frame(chunks));
    }
    return Animation(AnimHeader(uint16_t(frameCount), TestPalette(0)), frames);
}

// Sounds of every layout, each behind the byte that picks its place.
void writeSoundSeeds(const fs::path &out)
{
    using namespace soundfix;
    // The byte in front of each seed below is the target's case: 0 a voice file, 1 a resource
    // file, 2 the long-name bundle, 3 the short-name bundle, 4 an older room file, 5 a video.
    const std::vector<int16_t> sine = Sine(200, 20);
    // The order matters: block 8 describes the sound block right after it, and block 6 opens a
    // repeat that 7 closes around the continuation in block 2.
    const Bytes voice = VoiceFile({VoiceBlock(8, Concat({U16LE(59731), Bytes{0, 1}})), SoundBlock(0xA6, Unsigned8(sine)),
                                   VoiceBlock(3, Concat({U16LE(40), Bytes{0xA6}})), VoiceBlock(4, U16LE(1)),
                                   VoiceBlock(6, U16LE(2)), VoiceBlock(2, Unsigned8(sine)), VoiceBlock(7, {}),
                                   VoiceBlock(9, Concat({U32LE(22050), Bytes{16, 1}, U16LE(4), U32LE(0), Signed16(sine, false)}))});
    const Bytes crea = Concat({Text("Crea"), Bytes(voice.begin() + 4, voice.end())});
    write(out, "sound-voices", Concat({Bytes{0}, Text("SOU "), U32BE(0), fixtures::Chunk("VCTL", U16BE(10)), crea}));
    const Bytes midi = fixtures::ChunkContents("ADL ", Concat({fixtures::ChunkContents("MDhd", Bytes(8, 0)),
                                                                MidiFile(2, 480, {RichTrack()})}));
    write(out, "sound-resource", Concat({Bytes{1}, fixtures::Chunk("LECF", fixtures::Chunk("SOUN", midi))}));
    const Bytes imus = ImuseFile(12, 22050, 2, Packed12(sine), {{0, 100}});
    // The first piece is the whole iMUSE file stored as it is, so the sound has a readable header;
    // the second is constant bytes that put the packed coding to work.
    write(out, "sound-mcmp", Concat({Bytes{2}, McmpSound({{0, uint32_t(imus.size()), imus}, {1, 0x2000, Bytes(300, 0x35)}})}));
    write(out, "sound-wave", Concat({Bytes{2}, WaveFile(11025, 1, sine)}));
    write(out, "sound-comp", Concat({Bytes{3}, CompSound({{0, imus}, {13, Bytes(200, 0x11)}, {15, Bytes(200, 0)}, {1, Bytes(100, 0xF0)}})}));
    // The 12-bit codecs, a piece for each place in a triple.
    const Bytes twelve = ImuseFile(12, 22050, 1, Packed12(Sine(1200, 33)));
    std::vector<CompPiece> pieces;
    // 602 is 3 * 200 + 2, so each piece starts at another place in a triple: phases 0, 2, 1 and
    // again. With the base switching between 4 and 10, the codecs run 4, 12, 5, 10, 6, 11 for as
    // long as the sound lasts.
    for (size_t at = 0, n = 0; at < twelve.size(); at += 602, ++n) {
        const Bytes piece(twelve.begin() + std::ptrdiff_t(at), twelve.begin() + std::ptrdiff_t(std::min(twelve.size(), at + 602)));
        const int phase = int(at % 3);
        const uint32_t codec = uint32_t((n % 2 ? 10 : 4) + phase);
        // Built in the reverse of decoding: the bytes are split into planes, differenced twice,
        // then packed.
        pieces.push_back({codec, WindowPacked(Differences(TwelveBitPlanes(piece, phase, codec >= 10), 2))});
    }
    write(out, "sound-comp-12bit", Concat({Bytes{3}, CompSound(pieces)}));
    // A video's tracks (programs of every instruction) and iMUSE streams.
    const Bytes program = Concat({SaudOp(3, Bytes{254, 100}), SaudOp(4, Bytes{253, 20}), SaudPlay(0, 50, 11025),
                                  SaudOp(7, Concat({U32BE(50), U32BE(60), U32BE(22050), U32BE(25), U16BE(26)})),
                                  SaudOp(2, Concat({U16BE(uint16_t(-20)), Bytes{0, 0}})),
                                  SaudOp(8, Concat({U16BE(12), Bytes{253, 5}})), SaudPlay(100, 20), SaudOp(5, {})});
    const Bytes stream = ImuseFile(16, 11025, 2, Signed16(sine, true));
    // The iMUSE stream is cut at byte 100 and spread over both frames, so the reader has to join
    // the pieces. Track 1 does the same with its program in the first frame and bare samples in
    // the second.
    write(out, "sound-video-tracks",
          Concat({Bytes{5}, VideoOfFrames({{TrackChunk(1, 0, 120, -40, Saud(program, Unsigned8(sine), 300)),
                                            StreamChunk(150, 2, 0, Bytes(stream.begin(), stream.begin() + 100))},
                                           {TrackChunk(1, 1, 60, 40, Bytes(100, 0x70)),
                                            StreamChunk(150, 2, 1, Bytes(stream.begin() + 100, stream.end())),
                                            fixtures::ChunkContents("IACT", Concat({U16LE(6), U16LE(38), Bytes(20, 1)}))}})}));
    // Ordinary MIDI events after the zeroed part: a note on, a wait of 0x40, the same note off,
    // and the end of track FF 2F 00.
    Bytes adlib = Concat({Bytes{0, 0, 0x80, 100, 0, 0, 0, 0, 0, 0, 1, 1}, Bytes(7 + 128, 0), Bytes{0x90, 60, 90, 0x40, 0x80, 60, 0, 0, 0xFF, 0x2F, 0}});
    write(out, "sound-adlib", Concat({Bytes{4}, fixtures::OldChunk("SO", fixtures::OldChunk("AD", adlib))}));
    // Wrapped in the same SO and AD chunks as the sequence above, so only the content tells the
    // two apart.
    const Bytes effect = Concat({Bytes{5, 2, 1}, Bytes(14, 0x21), Bytes{2}, Bytes(10, 0x42), Bytes{0x80, 0x10, 2},
                                 Bytes(10, 0x43), Bytes{0xFF}});
    write(out, "sound-adlib-effect", Concat({Bytes{4}, fixtures::OldChunk("SO", fixtures::OldChunk("AD", effect))}));
    // Extended MIDI: a directory of two sequences, timbres, branch points.
    const Bytes events = Concat({Bytes{0xC0, 5, 0x90, 60, 100}, Vlq(120), Bytes{60, 0xB0, 0x74, 3, 0x91, 64, 80, 0},
                                 Bytes{10, 0xFF, 0x51, 3, 1, 2, 3, 0xF0, 2, 0x7D, 1, 0xF2, 1, 2}, Bytes{5, 0xFF, 0x2F, 0}});
    // The branch point is at byte 6 of the events, right after the first note: two bytes of
    // program change, three of note on and one for the length 120. The timbre list names 5, the
    // program that change selects.
    const Bytes xmidi = XMidiFile({XMidiSequence(events, Concat({U16LE(1), Bytes{5, 0}}), Concat({U16LE(1), U16LE(0), U32LE(6)})),
                                   XMidiSequence(Bytes{0x92, 50, 60, 0x81, 0x00})});
    write(out, "sound-xmidi",
          Concat({Bytes{1}, fixtures::Chunk("LECF", fixtures::Chunk("SOUN", fixtures::ChunkContents(
                                                                               "GMD ", Concat({fixtures::ChunkContents("MDhd", {}), xmidi}))))}));

    // Voices of every coding, with texts and repeats; as a file, in a
    // resource's "SBL " block and in an older game's "WA" block.
    const std::vector<int16_t> shortSine = Sine(40, 10);
    // The block 7 after the plain sound closes a repeat that was never opened; the 6 and 7 after
    // it open and close one with nothing inside.
    const Bytes codings = Concat({VoiceBlock(5, Concat({Text("said"), Bytes{0}})),
                                  VoiceBlock(9, Concat({U32LE(8000), Bytes{8, 1}, U16LE(6), U32LE(0), Unsigned8(shortSine)})),
                                  VoiceBlock(9, Concat({U32LE(8000), Bytes{8, 1}, U16LE(7), U32LE(0), Unsigned8(shortSine)})),
                                  VoiceBlock(9, Concat({U32LE(8000), Bytes{8, 1}, U16LE(0), U32LE(0), Unsigned8(shortSine)})),
                                  VoiceBlock(9, Concat({U32LE(8000), Bytes{4, 1}, U16LE(1), U32LE(0), Unsigned8(shortSine)})),
                                  VoiceBlock(1, Concat({Bytes{0xA6, 0}, Unsigned8(shortSine)})),
                                  VoiceBlock(7, {}), VoiceBlock(6, U16LE(1)), VoiceBlock(7, {})});
    write(out, "sound-codings", Concat({Bytes{0}, VoiceFile({codings}, 0x00)}));
    // The single 0 is the block type that ends a voice stream. The same blocks serve the resource
    // and the older game, which differ just in what is wrapped around them.
    const Bytes blocks = Concat({SoundBlock(0xA6, Unsigned8(shortSine)), VoiceBlock(5, Concat({Text("hi"), Bytes{0}})), Bytes{0}});
    const Bytes sbl = fixtures::Chunk("SBL ", Concat({Text("AUhd"), U32BE(3), Bytes{0, 0, 0x80}, Text("AUdt"),
                                                     U32BE(uint32_t(blocks.size())), blocks}));
    write(out, "sound-sbl", Concat({Bytes{1}, fixtures::Chunk("LECF", fixtures::Chunk("LFLF", fixtures::Chunk("SOUN", sbl)))}));
    write(out, "sound-old-voice", Concat({Bytes{4}, fixtures::OldChunk("SO", fixtures::OldChunk("WA", blocks))}));
    // A big-endian AIFF beside a wave file of 8-bit samples.
    const Bytes frames = Signed16(shortSine, true);
    // The rate is an 80-bit float: exponent 0x400D is 14 above the bias and 0xAC44 / 0x8000 is
    // about 1.3458, so it stands for 22050 Hz.
    const Bytes comm = Concat({U16BE(1), U32BE(uint32_t(shortSine.size())), U16BE(16), Bytes{0x40, 0x0D, 0xAC, 0x44},
                               Bytes(6, 0)});
    // The sound chunk's size is 8 more than the samples, for the offset and block size words, both
    // 0, in front of them.
    const Bytes aiffBody = Concat({Text("AIFF"), Text("COMM"), U32BE(uint32_t(comm.size())), comm, Text("SSND"),
                                   U32BE(uint32_t(8 + frames.size())), U32BE(0), U32BE(0), frames});
    write(out, "sound-aiff", Concat({Bytes{2}, Text("FORM"), U32BE(uint32_t(aiffBody.size())), aiffBody}));
    const Bytes eightBit = Unsigned8(shortSine);
    // Mono with one byte a sample, so the byte rate equals the sample rate, 11025, and the block
    // size is 1.
    const Bytes format = Concat({U16LE(1), U16LE(1), U32LE(11025), U32LE(11025), U16LE(1), U16LE(8)});
    const Bytes riff = Concat({Text("WAVE"), Text("fmt "), U32LE(uint32_t(format.size())), format, Text("data"),
                               U32LE(uint32_t(eightBit.size())), eightBit});
    // The target's bundle holds these bytes under both music.imc and voice.wav, so a wave or AIFF
    // file is met under either name.
    write(out, "sound-wave-8bit", Concat({Bytes{2}, Text("RIFF"), U32LE(uint32_t(riff.size())), riff}));
    // The sound of SMUSH videos: packets, tracks, and the later kind's
    // compressed pieces.
    write(out, "sound-video-packets", Concat({Bytes{5}, flatVideo(3, true, false)}));
    write(out, "sound-video-flat-tracks", Concat({Bytes{5}, flatVideo(3, false, true)}));
    const Bytes header = fixtures::ChunkContents("SHDR", Concat({U16LE(2), U32LE(2), Bytes(8, 0)}));
    const Bytes flhd = fixtures::ChunkContents("FLHD", fixtures::ChunkContents("Wave", Concat({U32LE(22050), U32LE(2), U32LE(0)})));
    // The count is whatever the caller says, 300 or 200, over the same 200 constant bytes: the
    // reader has to take the count from the packet and not from its length.
    const auto packet = [](uint32_t samples) {
        return fixtures::ChunkContents("FRME", fixtures::ChunkContents("Wave", Concat({U32BE(samples), Bytes{20}, Bytes(200, 0x5A)})));
    };
    write(out, "sound-sanm", Concat({Bytes{5}, fixtures::ChunkContents("SANM", Concat({header, flhd, packet(300), packet(200)}))}));
}

// Costumes built in code: the newer kind in each cel coding, with limbs
// that loop, play once, stay and run the sequence's commands; the classic
// kind with limbs that loop, stop, hide and show.
void writeCostumeSeeds(const fs::path &out)
{
    using namespace costumefix;
    const Bytes sequence = CountingLimbCommands();
    const std::pair<uint16_t, const char *> codings[] = {{1, "columns"}, {5, "rows"}, {16, "bits"}};
    for (const auto &[coding, name] : codings) {
        TAKOSParts parts;
        parts.Codec = coding;
        for (int n = 0; n < 3; ++n) {
            // Cels are 3, 4 and 5 wide, so a decoder that mixes up the cels' sizes does not get by
            // on equal ones.
            const TCel cel = PatternCel(3 + n, 4, 16);
            parts.Sizes.push_back({cel.Width, cel.Height});
            // Coding 16 has no encoder here: it gets the same four bytes for each cel, whatever
            // its size.
            parts.CelData.push_back(coding == 1 ? EncodeColumnRuns(cel, 4) : coding == 5 ? EncodeRowRuns(cel)
                                                                                       : Bytes{4, 5, 0x00, 0x3C});
        }
        parts.Moves = {{4, 1}};
        parts.Sequence = sequence;
        parts.AnimationCount = 3;
        // Three lists to match the AnimationCount of 3, the last one empty. The first runs from 0
        // to the full length of the sequence.
        parts.Channels = AKOSChannels({{{2, 6, 0, uint16_t(sequence.size())}},
                                       {{0, 2, 5, 0}, {1, 3, 15, 0}, {3, 1}, {4, 4}, {5, 5}, {6, 7, 20, 0}},
                                       {}});
        parts.Jumps = Concat({U16LE(5), U16LE(20)});
        write(out, std::string("costume-akos-") + name + ".001", AKOSBlock(parts));
    }
    // Every command of the sequence once, each that jumps jumping to the
    // next, then the commands that draw.
    const std::pair<uint16_t, int> commands[] = {
        {0xC010, 5}, {0xC015, 3}, {0xC016, 5}, {0xC017, 5}, {0xC018, 5}, {0xC019, 5}, {0xC030, 4}, {0xC031, 5},
        {0xC040, 5}, {0xC042, 3}, {0xC044, 3}, {0xC045, 3}, {0xC048, 3}, {0xC050, 3}, {0xC060, 2}, {0xC061, 2},
        {0xC070, 7}, {0xC075, 7}, {0xC080, 3}, {0xC081, 3}, {0xC082, 7}, {0xC083, 3}, {0xC084, 4}, {0xC085, 6},
        {0xC086, 2}, {0xC087, 6}, {0xC089, 8}, {0xC08A, 4}, {0xC08B, 6}, {0xC08C, 3}, {0xC08D, 3}, {0xC090, 5},
        {0xC09F, 2}, {0xC095, 5}, {0xC09F, 2}, {0xC0A0, 4}, {0xC0A1, 4}, {0xC0A2, 4}, {0xC0A3, 3}, {0xC0A4, 2},
        {0xC0A5, 2}, {0xC08E, 4}, {0xC088, 3}};
    Bytes everyCommand;
    for (const auto &[code, length] : commands) {
        // Filled to eight bytes, the longest length in the table, and then cut, so the resize
        // never grows the command.
        Bytes command = {uint8_t(code >> 8), uint8_t(code), 0, 0, 0, 0, 0, 0};
        command.resize(size_t(length));
        // The offset of the byte after this command. The first command is 5 long, so its target is
        // 5; the third starts at 8 and ends at 13, which is its target.
        const uint32_t next = uint32_t(everyCommand.size()) + uint32_t(length);
        // These two are three bytes long and have one byte for the jump, which gets their own
        // length; a 16-bit target needs a length of at least 4. Shorter commands keep zeros.
        if (code == 0xC045 || code == 0xC048)
            command[2] = uint8_t(length);
        else if (length >= 4)
            std::copy_n(U16LE(next).begin(), 2, command.begin() + 2);
        everyCommand = Concat({everyCommand, command});
    }
    // Put behind everyCommand, so its jump operand of 14 does not take that length into account,
    // unlike the targets built above. Offsets such as -2 are written as 16-bit two's complement,
    // FE FF.
    const Bytes drawing = Concat({Bytes{0x00, 0xC0, 0x20, 2}, U16LE(3), U16LE(4), Bytes{0x01}, U16LE(uint32_t(-2)), U16LE(0),
                                  Bytes{0x80, 0x02}, Bytes{0xC0, 0x25}, U16LE(1), U16LE(1), Bytes{1}, U16LE(0), U16LE(0),
                                  Bytes{0x02}, Bytes{0xC0, 0x22, 14, 0}, U16LE(1), U16LE(0), Bytes{1}, U16LE(0), U16LE(0),
                                  Bytes{0x01}, Bytes{0xC0, 0x01}, Bytes{0xC0, 0xFF}});
    TAKOSParts commandParts;
    for (int n = 0; n < 3; ++n) {
        commandParts.Sizes.push_back({2, 2});
        commandParts.CelData.push_back(EncodeColumnRuns(PatternCel(2, 2, 16), 4));
    }
    // The order is tied to the jump table below, whose second entry is everyCommand.size(), the
    // place where the drawing part begins.
    commandParts.Sequence = Concat({everyCommand, drawing});
    commandParts.AnimationCount = 1;
    commandParts.Channels = AKOSChannels({{{0, 6, 0, uint16_t(commandParts.Sequence.size())}}});
    commandParts.Jumps = Concat({U16LE(0), U16LE(uint32_t(everyCommand.size()))});
    write(out, "costume-akos-commands.001", AKOSBlock(commandParts));

    TClassicParts parts;
    parts.AnimationCountLess1 = 5;
    // Tables are given to limbs through LimbTable: limb 0 uses the first, limb 1 the second, and
    // the end mark closes the list at limb 2.
    parts.Tables = {{0, 1}, {2}};
    parts.LimbTable[0] = 0;
    parts.LimbTable[1] = 1;
    parts.LimbTable[2] = kTablesEnd;
    for (int n = 0; n < 3; ++n)
        parts.Pictures.push_back(TClassicPicture{PatternCel(2 + n, 3, 16), 4});
    parts.Pictures[0].MoveX = 3;
    parts.Pictures[0].MoveY = 2;
    parts.Commands = {0x00, 0x01, 0x7B, 0x71, 0x00, 0x79, 0x7A};
    parts.Animations = {{}, {{0, 0, 1}, {1, 2, 0x82}}, {{0, 0, 0x81}, {1, kLimbStops, 0}, {2, 5, 0}, {3, 6, 0}}};
    // The same parts written twice, differing in the version flag alone, so the corpus holds both
    // layouts of one costume.
    for (bool version6 : {false, true}) {
        parts.Version6 = version6;
        const Bytes costume = ClassicCostumeBlock(parts);
        // The room goes before the costume in the same LFLF, so that a block with colours stands
        // beside it.
        write(out, std::string("costume-classic-v") + (version6 ? "6" : "5") + ".001",
              fixtures::Chunk("LECF", fixtures::Chunk("LFLF", Concat({RoomWithColours(), costume}))));
    }
}

// Fonts in each of their places, after the byte that picks the place.
void writeFontSeeds(const fs::path &out)
{
    using namespace fontfix;
    TCharsetSpec charset;
    charset.Bits = 2;
    charset.Codes = 96;
    charset.SpareByte = true;
    // The third glyph, code 32, has no width: a drawn character without pixels.
    charset.Glyphs = {CountingGlyph(65, 5, 7, 2, 0, 1), CountingGlyph(66, 8, 8, 2, -1, 2), CountingGlyph(32, 0, 8, 2)};
    write(out, "font-charset.001", Concat({Bytes{kFontInResourceFile}, CharsetFile(charset)}));
    charset.Bits = 1;
    write(out, "font-charset-1bit.001", Concat({Bytes{kFontInResourceFile}, CharsetFile(charset)}));
    const Bytes nut = NutFont({{CountingGlyph(0, 7, 9, 8, 1, -2), 21},
                               {CountingGlyph(1, 5, 4, 8), 44},
                               {CountingGlyph(2, 6, 3, 8), 1},
                               {CountingGlyph(3, 2, 2, 8), 0}});
    // Writes places 0, 2 and 3. The resource file is left out, as there the target looks for CHAR
    // blocks and this font is an ANIM.
    for (uint8_t place = 0; place < 4; ++place)
        if (place != kFontInResourceFile)
            write(out, "font-glyphs-" + std::to_string(place) + ".nut", Concat({Bytes{place}, nut}));
}

// Bundle entries of the ordinary kinds, as their first bytes tell them.
void writeCommonEntrySeeds(const fs::path &out)
{
    // Ends after the header chunk: 8 bytes of signature and 25 of IHDR for a 1 by 1 picture,
    // enough to be recognised by but with no pixels.
    const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 'I', 'H', 'D', 'R',
                       0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0, 0x1F, 0x15, 0xC4, 0x89};
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0xFF, 0xD9};
    Bytes bmp = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
    // 54 bytes of headers and one 24-bit pixel, whose row of 3 bytes is padded to 4, give the 58
    // stated in the file's size field.
    bmp.resize(58, 0);
    const Bytes wave = soundfix::WaveFile(8000, 1, soundfix::Sine(16, 4));
    // Run-length TGAs: true colour from the right, and colour-mapped.
    const Bytes rle = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 24, 0x30, 0x82, 1, 2, 3, 0x02, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // The colour map starts at index 1 and has two entries, so it covers 1 and 2. The pixels are a
    // run of two 1s (0x81, 1), then a literal pair 2 and 3 (0x01, 2, 3), the last index lying
    // beyond the map.
    const Bytes mapped = {0, 1, 9, 1, 0, 2, 0, 16, 0, 0, 0, 0, 2, 0, 2, 0, 8, 0x00, 0x1F, 0x7C, 0xE0, 0x03, 0x81, 1, 0x01, 2, 3};
    // named.bin repeats the PNG under a name that tells nothing, so it can only be known by its
    // first bytes.
    write(out, "common-entries.lab",
          fixtures::LongNameBundle({{"picture.png", png}, {"anim.gif", gif}, {"photo.jpg", jpeg}, {"face.bmp", bmp},
                                    {"sound.wav", wave}, {"arrow.tga", fixtures::TrueColourTga(2, 2)},
                                    {"runs.tga", rle}, {"mapped.tga", mapped},
                                    {"notes.txt", fixtures::Text("a line\r\nanother\n")},
                                    {"named.bin", png}},
                                   false));
}

// Videos of every codec with sound and palette changes (of the smallest
// size the decoder draws; those of the block codecs long enough for the
// player's first snapshot after the first frame), the compressed stream
// kinds, and the test scripts of every opcode.
void writeEncodedSeeds(const fs::path &out)
{
    using fixtures::smush::VideoCodec;
    const std::pair<VideoCodec, const char *> codecs[] = {
        {VideoCodec::Codec1, "1"}, {VideoCodec::Codec3, "3"}, {VideoCodec::Codec37, "37"}, {VideoCodec::Codec47, "47"}};
    for (const auto &[codec, name] : codecs)
        for (bool disputed : {false, true}) {
            fixtures::smush::VideoOptions options;
            const bool blocks = codec == VideoCodec::Codec37 || codec == VideoCodec::Codec47;
            // The disputed form and the other two codecs make do with 4 frames; only the plain
            // block codecs get the long run, which keeps the corpus small.
            options.FrameCount = blocks && !disputed ? TVideoSnapshots::kFirstSpacing + 2 : 4;
            options.Codec = codec;
            options.Sound = options.Palettes = true;
            options.DisputedCodes = disputed;
            write(out, std::string("video-") + name + (disputed ? "-disputed" : ""), fixtures::smush::Video(options));
        }
    write(out, "video-flat", flatVideo(TVideoSnapshots::kFirstSpacing + 3, true, true));

    const Bytes sample = fixtures::Concat({fixtures::Text("gzip member "), fixtures::Filled(200, 'x')});
    write(out, "gzip-plain", fixtures::Concat({Bytes{1}, fixtures::GZipMember(sample)}));
    write(out, "gzip-fields",
          fixtures::Concat({Bytes{1}, fixtures::GZipMember(sample, {"movie.snm", "note", "xy", true, 9})}));
    // The count of 3 must agree with the number of entries the loop adds.
    Bytes map = fixtures::Concat({fixtures::Text("MCMP"), fixtures::U16BE(3)});
    for (uint8_t codec : {0, 1, 2})
        map = fixtures::Concat({map, Bytes{codec}, fixtures::U32BE(0x2000), fixtures::U32BE(0x1000)});
    // The 10 is the length of the names: "NULL" and "VIMA" with a zero byte each, 5 + 5. They name
    // codecs 0 and 1, so the third entry's codec 2 has none.
    map = fixtures::Concat({map, fixtures::U16BE(10), fixtures::Text("NULL"), Bytes{0}, fixtures::Text("VIMA"), Bytes{0}});
    write(out, "mcmp-map", fixtures::Concat({Bytes{0}, map}));
    {
        using namespace soundfix;
        const Bytes imus = ImuseFile(16, 11025, 1, Signed16(Sine(64, 16), true), {{0, 64}}, {"hello"});
        write(out, "mcmp-sound", Concat({Bytes{0}, McmpSound({{0, uint32_t(imus.size()), imus}, {1, 0x1000, Bytes(90, 0x35)}})}));
        write(out, "mcmp-comp-sound",
              Concat({Bytes{2}, CompSound({{0, imus}, {13, Bytes(120, 0x11)}, {15, Bytes(120, 0)}, {1, Bytes(60, 0xF0)}})}));
    }

    writeFontSeeds(out);
    writeSoundSeeds(out);
    writeCostumeSeeds(out);
    writeCommonEntrySeeds(out);
    // The first byte is the version less one: 4 for version 5, and 1 for version 2 below.
    write(out, "script-v5-every-opcode", fixtures::Concat({Bytes{4}, scripttest::V5EveryOpcodeScript()}));
    write(out, "script-v2-every-opcode", fixtures::Concat({Bytes{1}, scripttest::V2EveryOpcodeScript().Code}));
    for (uint8_t version = 1; version <= 8; ++version)
        write(out, "script-v" + std::to_string(version) + "-talking",
              fixtures::Concat({Bytes{uint8_t(version - 1)}, fixtures::TalkingScript(version, "someone")}));
}

void writeFixtureSeeds(const fs::path &out)
{
    writeEncodedSeeds(out);
    // Has to run before the lines below, which read its files back. A missing one would not stop
    // them: readHead would return nothing and the seed would hold just its first byte.
    fixtures::WriteSampleFiles(out.string());
    const fs::path early = out / "early";
    write(out, "early-directory", fixtures::Concat({Bytes{0}, readHead(early / "00.LFL", kMaxSeed)}));
    write(out, "early-room", fixtures::Concat({Bytes{1}, readHead(early / "01.LFL", kMaxSeed)}));
    writeRooms(out, out / "sample.001");
    // The tables of each generation, after the byte that picks it.
    const fixtures::Game games[] = {fixtures::ChunkedGame(6), fixtures::ChunkedGame(8), fixtures::LecGame(),
                                    fixtures::OldRoomGame(), fixtures::EarlyGame()};
    // The games array has to keep the order of the identification target's table, since the seed's
    // first byte is an index into it. For 2, the index seed starts with 0x02 and the resource seed
    // with 0x82.
    for (uint8_t flavour = 0; flavour < 5; ++flavour) {
        write(out, "index-" + std::to_string(flavour), fixtures::Concat({Bytes{flavour}, games[flavour].Index}));
        write(out, "index-resource-" + std::to_string(flavour),
              fixtures::Concat({Bytes{uint8_t(kResourceFuzzed | flavour)}, games[flavour].Resource}));
    }
    // A version 6 game with a sound, a costume and a charset that decode,
    // and a video and a compiled Lua chunk of no kind the tables know.
    const Bytes midi = fixtures::ChunkContents("ADL ", fixtures::Concat({fixtures::ChunkContents("MDhd", Bytes(8, 0)),
                                                                          soundfix::MidiFile(0, 480, {soundfix::RichTrack()})}));
    fixtures::smush::VideoOptions video;
    video.FrameCount = 2;
    // The video stands in the LECF beside the LFLF, not inside it, so it belongs to no room.
    const Bytes decoding = fixtures::Chunk(
        "LECF", fixtures::Concat({fixtures::Chunk("LFLF", fixtures::Concat({fixtures::Chunk("ROOM", fixtures::Chunk("RMHD", fixtures::Filled(6, 1))),
                                                                            fixtures::Chunk("SOUN", midi),
                                                                            fontfix::CharsetBlock(fontfix::TCharsetSpec{})})),
                                  fixtures::smush::Video(video)}));
    // The top bit alone leaves 0 as the generation, so the target puts the version 6 index beside
    // these bytes.
    write(out, "index-resource-decoding", fixtures::Concat({Bytes{kResourceFuzzed}, decoding}));
    // A BM picture of two images, loose (first byte 0) and in a bundle (1),
    // and its packed stream on its own.
    const Bytes stream = {0x05, 0x00, 0x11, 0xFF, 0xF0, 0x06};
    // The fields are padded with zeros to 128 bytes; the picture's width, height and packed length
    // (2, 2 and 6) begin right there, followed by the stream.
    Bytes bm = fixtures::Concat({fixtures::Text("BM  F"), fixtures::Filled(3, 0), fixtures::U32LE(3),
                                 fixtures::U32LE(0), fixtures::U32LE(1), fixtures::U32LE(5), fixtures::U32LE(7),
                                 fixtures::Filled(8, 0), fixtures::U32LE(16)});
    bm.resize(128, 0);
    bm = fixtures::Concat({bm, fixtures::U32LE(2), fixtures::U32LE(2), fixtures::U32LE(uint32_t(stream.size())), stream});
    write(out, "bm-loose", fixtures::Concat({Bytes{0}, bm}));
    // The decoding target looks at the lowest bit of the first byte, so 1 opens the rest as a
    // bundle and 0 as a loose picture.
    write(out, "bm-bundle", fixtures::Concat({Bytes{1}, fixtures::LongNameBundle({{"pic.bm", bm}}, false)}));
    write(out, "bmstream-run", fixtures::Concat({Bytes{8, 0}, stream}));
    // The shipped script and a small one.
    fs::copy_file(fs::path(DELVORIN_SHIPPED_SCRIPT), out / "shipped.sss", fs::copy_options::overwrite_existing);
    write(out, "small.sss", fixtures::Text("BLOCK RMHD {\n  WORD Width;\n  OUTPUT \"Width\", Width;\n}\n"));
}

void writeSharedSeeds(const fs::path &out, const fs::path &shared)
{
    for (const auto &entry : fs::recursive_directory_iterator(shared)) {
        const fs::path &path = entry.path();
        const std::string parent = path.parent_path().filename().string();
        // Only the folder directly around a file is compared, so files further down inside "truth"
        // or "source" are still taken.
        if (!entry.is_regular_file() || path.filename() == "README.md" || parent == "truth" || parent == "source")
            continue;
        // Each remaining file gives at least this cut of up to 48 KiB, whatever its extension; the
        // seeds below are added to it.
        write(out, "cut-" + path.filename().string(), readHead(path, kMaxSeed / 2));
        const std::string extension = path.extension().string();
        if (extension == ".001" || extension == ".000")
            writeRooms(out, path);
        // The top bit with 0 in the low bits reads the cut as a version 6 resource file, whatever
        // game it came from.
        if (extension == ".001")
            write(out, "index-resource-" + path.stem().string(),
                  fixtures::Concat({Bytes{kResourceFuzzed}, readHead(path, kMaxSeed / 2)}));
        if (extension == ".dump")
            writeBlockScriptSeed(out, path);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::cerr << "usage: delvorin-fuzz-seeds OUT [SHARED-DATA]\n";
        return 1;
    }
    const fs::path out = argv[1];
    // The folder has to exist before the first seed is written; one left from an earlier run is
    // accepted.
    fs::create_directories(out);
    writeFixtureSeeds(out);
    // A second argument that is no folder is passed over in silence: the fixture seeds are written
    // and the result is still 0.
    if (argc > 2 && fs::is_directory(argv[2]))
        writeSharedSeeds(out, argv[2]);
    return 0;
}
