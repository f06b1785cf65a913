// Writes the seed corpora of the fuzz targets into one folder: the test
// fixtures, and cuts of the real game files when their folder is given
// (heads of files, whole rooms, strip pictures), never more than a few
// dozen kilobytes each. Usage: delvorin-fuzz-seeds OUT [SHARED-DATA]
#include "fixtureBuilders.h"
#include "fontFixtures.h"
#include "gameFixtures.h"
#include "fuzzHarness.h"
#include "gzipMember.h"
#include "scummV5Fixtures.h"
#include "smushEncoder.h"
#include "soundFixtures.h"
#include "uGameVersionGuess.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace fs = std::filesystem;
using fixtures::Bytes;

namespace {

constexpr size_t kMaxSeed = 96 * 1024;
constexpr int kRoomsPerFile = 4;

Bytes readHead(const fs::path &path, size_t most)
{
    std::ifstream in(path, std::ios::binary);
    Bytes bytes(most);
    in.read(reinterpret_cast<char *>(bytes.data()), std::streamsize(most));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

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
    copy.CopyFrom(room);
    TAnalyzer &analyzer = session.Analyzer;
    if (!analyzer.FindBlock("RMHD", session.FileName, &copy, 0, header, false) ||
        !analyzer.FindBlock("SMAP", session.FileName, &copy, 0, strips, true) || strips.Size > int32_t(kMaxSeed))
        return;
    const int width = analyzer.WordAt(int64_t(header.Offset) + 8), height = analyzer.WordAt(int64_t(header.Offset) + 10);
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
    if (version == 0)
        return;
    for (const char *tag : {"SCRP", "LSCR", "ENCD", "EXCD"}) {
        int scripts = 0;
        session.Analyzer.FindEveryBlock(tag, session.FileName, nullptr, [&](const TBlock &script) {
            if (scripts >= kRoomsPerFile || script.Size <= 8 || script.Size > int32_t(kMaxSeed))
                return;
            const Bytes code = session.Files.GetFile(session.FileName)->ReadBytes(script.Offset + 8, script.Size - 8);
            write(out, "script-" + file.stem().string() + "-" + tag + std::to_string(scripts++),
                  fixtures::Concat({Bytes{uint8_t(version - 1)}, code}));
        });
    }
}

// Whole rooms and costumes of a resource file, as files of their own.
void writeRooms(const fs::path &out, const fs::path &file)
{
    const Bytes bytes = readHead(file, size_t(64) << 20);
    fuzz::TSession session("rooms" + file.extension().string(), bytes.data(), bytes.size());
    int rooms = 0;
    fuzz::Expecting([&] {
        session.Analyzer.FindEveryBlock("ROOM", session.FileName, nullptr, [&](const TBlock &room) {
            if (rooms >= kRoomsPerFile || room.Size > int32_t(kMaxSeed))
                return;
            const std::string name = file.stem().string() + "-" + std::to_string(rooms++) + ".001";
            write(out, "room-" + name, session.Files.GetFile(session.FileName)->ReadBytes(room.Offset, room.Size));
            writeStripSeed(out, name, session, room);
        });
        int charsets = 0;
        session.Analyzer.FindEveryBlock("CHAR", session.FileName, nullptr, [&](const TBlock &charset) {
            if (charsets >= kRoomsPerFile || charset.Size > int32_t(kMaxSeed))
                return;
            write(out, "font-" + file.stem().string() + "-" + std::to_string(charsets++) + ".001",
                  session.Files.GetFile(session.FileName)->ReadBytes(charset.Offset, charset.Size));
        });
        for (const char *tag : {"COST", "AKOS"}) {
            int costumes = 0;
            session.Analyzer.FindEveryBlock(tag, session.FileName, nullptr, [&](const TBlock &costume) {
                if (costumes >= kRoomsPerFile || costume.Size > int32_t(kMaxSeed))
                    return;
                const std::string name = file.stem().string() + "-" + tag + std::to_string(costumes++) + ".001";
                write(out, "costume-" + name,
                      session.Files.GetFile(session.FileName)->ReadBytes(costume.Offset, costume.Size));
            });
        }
        writeScriptSeeds(out, file, session);
    });
}

// Sounds of every layout, each behind the byte that picks its place.
void writeSoundSeeds(const fs::path &out)
{
    using namespace soundfix;
    const std::vector<int16_t> sine = Sine(200, 20);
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
    write(out, "sound-mcmp", Concat({Bytes{2}, McmpSound({{0, uint32_t(imus.size()), imus}, {1, 0x2000, Bytes(300, 0x35)}})}));
    write(out, "sound-wave", Concat({Bytes{2}, WaveFile(11025, 1, sine)}));
    write(out, "sound-comp", Concat({Bytes{3}, CompSound({{0, imus}, {13, Bytes(200, 0x11)}, {15, Bytes(200, 0)}, {1, Bytes(100, 0xF0)}})}));
    // The 12-bit codecs, a piece for each place in a triple.
    const Bytes twelve = ImuseFile(12, 22050, 1, Packed12(Sine(1200, 33)));
    std::vector<CompPiece> pieces;
    for (size_t at = 0, n = 0; at < twelve.size(); at += 602, ++n) {
        const Bytes piece(twelve.begin() + std::ptrdiff_t(at), twelve.begin() + std::ptrdiff_t(std::min(twelve.size(), at + 602)));
        const int phase = int(at % 3);
        const uint32_t codec = uint32_t((n % 2 ? 10 : 4) + phase);
        pieces.push_back({codec, WindowPacked(Differences(TwelveBitPlanes(piece, phase, codec >= 10), 2))});
    }
    write(out, "sound-comp-12bit", Concat({Bytes{3}, CompSound(pieces)}));
    // A video's tracks (programs of every instruction) and iMUSE streams.
    const Bytes program = Concat({SaudOp(3, Bytes{254, 100}), SaudOp(4, Bytes{253, 20}), SaudPlay(0, 50, 11025),
                                  SaudOp(7, Concat({U32BE(50), U32BE(60), U32BE(22050), U32BE(25), U16BE(26)})),
                                  SaudOp(2, Concat({U16BE(uint16_t(-20)), Bytes{0, 0}})),
                                  SaudOp(8, Concat({U16BE(12), Bytes{253, 5}})), SaudPlay(100, 20), SaudOp(5, {})});
    const Bytes stream = ImuseFile(16, 11025, 2, Signed16(sine, true));
    write(out, "sound-video-tracks",
          Concat({Bytes{5}, VideoOfFrames({{TrackChunk(1, 0, 120, -40, Saud(program, Unsigned8(sine), 300)),
                                            StreamChunk(150, 2, 0, Bytes(stream.begin(), stream.begin() + 100))},
                                           {TrackChunk(1, 1, 60, 40, Bytes(100, 0x70)),
                                            StreamChunk(150, 2, 1, Bytes(stream.begin() + 100, stream.end())),
                                            fixtures::ChunkContents("IACT", Concat({U16LE(6), U16LE(38), Bytes(20, 1)}))}})}));
    Bytes adlib = Concat({Bytes{0, 0, 0x80, 100, 0, 0, 0, 0, 0, 0, 1, 1}, Bytes(7 + 128, 0), Bytes{0x90, 60, 90, 0x40, 0x80, 60, 0, 0, 0xFF, 0x2F, 0}});
    write(out, "sound-adlib", Concat({Bytes{4}, fixtures::OldChunk("SO", fixtures::OldChunk("AD", adlib))}));
    const Bytes effect = Concat({Bytes{5, 2, 1}, Bytes(14, 0x21), Bytes{2}, Bytes(10, 0x42), Bytes{0x80, 0x10, 2},
                                 Bytes(10, 0x43), Bytes{0xFF}});
    write(out, "sound-adlib-effect", Concat({Bytes{4}, fixtures::OldChunk("SO", fixtures::OldChunk("AD", effect))}));
    // Extended MIDI: a directory of two sequences, timbres, branch points.
    const Bytes events = Concat({Bytes{0xC0, 5, 0x90, 60, 100}, Vlq(120), Bytes{60, 0xB0, 0x74, 3, 0x91, 64, 80, 0},
                                 Bytes{10, 0xFF, 0x51, 3, 1, 2, 3, 0xF0, 2, 0x7D, 1, 0xF2, 1, 2}, Bytes{5, 0xFF, 0x2F, 0}});
    const Bytes xmidi = XMidiFile({XMidiSequence(events, Concat({U16LE(1), Bytes{5, 0}}), Concat({U16LE(1), U16LE(0), U32LE(6)})),
                                   XMidiSequence(Bytes{0x92, 50, 60, 0x81, 0x00})});
    write(out, "sound-xmidi",
          Concat({Bytes{1}, fixtures::Chunk("LECF", fixtures::Chunk("SOUN", fixtures::ChunkContents(
                                                                               "GMD ", Concat({fixtures::ChunkContents("MDhd", {}), xmidi}))))}));
}

// Small videos of every codec with sound and palette changes, the
// compressed stream kinds, and the test scripts of every opcode.
void writeEncodedSeeds(const fs::path &out)
{
    using fixtures::smush::VideoCodec;
    const std::pair<VideoCodec, const char *> codecs[] = {
        {VideoCodec::Codec1, "1"}, {VideoCodec::Codec3, "3"}, {VideoCodec::Codec37, "37"}, {VideoCodec::Codec47, "47"}};
    for (const auto &[codec, name] : codecs)
        for (bool disputed : {false, true}) {
            fixtures::smush::VideoOptions options;
            options.Width = 48, options.Height = 32, options.FrameCount = 6, options.Codec = codec;
            options.Sound = options.Palettes = true;
            options.DisputedCodes = disputed;
            write(out, std::string("video-") + name + (disputed ? "-disputed" : ""), fixtures::smush::Video(options));
        }

    const Bytes sample = fixtures::Concat({fixtures::Text("gzip member "), fixtures::Filled(200, 'x')});
    write(out, "gzip-plain", fixtures::Concat({Bytes{1}, fixtures::GZipMember(sample)}));
    write(out, "gzip-fields",
          fixtures::Concat({Bytes{1}, fixtures::GZipMember(sample, {"movie.snm", "note", "xy", true, 9})}));
    Bytes map = fixtures::Concat({fixtures::Text("MCMP"), fixtures::U16BE(3)});
    for (uint8_t codec : {0, 1, 2})
        map = fixtures::Concat({map, Bytes{codec}, fixtures::U32BE(0x2000), fixtures::U32BE(0x1000)});
    map = fixtures::Concat({map, fixtures::U16BE(10), fixtures::Text("NULL"), Bytes{0}, fixtures::Text("VIMA"), Bytes{0}});
    write(out, "mcmp-map", fixtures::Concat({Bytes{0}, map}));

    using namespace fontfix;
    TCharsetSpec charset;
    charset.Bits = 2;
    charset.Codes = 96;
    charset.SpareByte = true;
    charset.Glyphs = {CountingGlyph(65, 5, 7, 2, 0, 1), CountingGlyph(66, 8, 8, 2, -1, 2), CountingGlyph(32, 0, 8, 2)};
    write(out, "font-charset.001", CharsetFile(charset));
    write(out, "font-glyphs.nut",
          NutFont({{CountingGlyph(0, 7, 9, 8, 1, -2), 21}, {CountingGlyph(1, 5, 4, 8), 44}, {CountingGlyph(2, 6, 3, 8), 1}}));

    writeSoundSeeds(out);
    write(out, "script-v5-every-opcode", fixtures::Concat({Bytes{4}, scripttest::V5EveryOpcodeScript()}));
    write(out, "script-v2-every-opcode", fixtures::Concat({Bytes{1}, scripttest::V2EveryOpcodeScript().Code}));
}

void writeFixtureSeeds(const fs::path &out)
{
    writeEncodedSeeds(out);
    fixtures::WriteSampleFiles(out.string());
    const fs::path early = out / "early";
    write(out, "early-directory", fixtures::Concat({Bytes{0}, readHead(early / "00.LFL", kMaxSeed)}));
    write(out, "early-room", fixtures::Concat({Bytes{1}, readHead(early / "01.LFL", kMaxSeed)}));
    writeRooms(out, out / "sample.001");
    // The tables of each generation, after the byte that picks it.
    const fixtures::Game games[] = {fixtures::ChunkedGame(6), fixtures::ChunkedGame(8), fixtures::LecGame(),
                                    fixtures::OldRoomGame(), fixtures::EarlyGame()};
    for (uint8_t flavour = 0; flavour < 5; ++flavour)
        write(out, "index-" + std::to_string(flavour), fixtures::Concat({Bytes{flavour}, games[flavour].Index}));
    // A BM picture of two images, loose (first byte 0) and in a bundle (1),
    // and its packed stream on its own.
    const Bytes stream = {0x05, 0x00, 0x11, 0xFF, 0xF0, 0x06};
    Bytes bm = fixtures::Concat({fixtures::Text("BM  F"), fixtures::Filled(3, 0), fixtures::U32LE(3),
                                 fixtures::U32LE(0), fixtures::U32LE(1), fixtures::U32LE(5), fixtures::U32LE(7),
                                 fixtures::Filled(8, 0), fixtures::U32LE(16)});
    bm.resize(128, 0);
    bm = fixtures::Concat({bm, fixtures::U32LE(2), fixtures::U32LE(2), fixtures::U32LE(uint32_t(stream.size())), stream});
    write(out, "bm-loose", fixtures::Concat({Bytes{0}, bm}));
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
        if (!entry.is_regular_file() || path.filename() == "README.md" || parent == "truth" || parent == "source")
            continue;
        write(out, "cut-" + path.filename().string(), readHead(path, kMaxSeed / 2));
        const std::string extension = path.extension().string();
        if (extension == ".001" || extension == ".000")
            writeRooms(out, path);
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
    fs::create_directories(out);
    writeFixtureSeeds(out);
    if (argc > 2 && fs::is_directory(argv[2]))
        writeSharedSeeds(out, argv[2]);
    return 0;
}
