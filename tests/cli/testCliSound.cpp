// delvorin-cli on sounds: one sound as WAV or MIDI, every sound of a
// container into a folder, inspect's format and length, and the files
// written read back by independent readers.
#include "cliRunner.h"
#include "midiReference.h"
#include "scratchFolder.h"
#include "soundFixtures.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace fixtures;
using namespace soundfix;

namespace {

// Exports sounds with the command-line program and reads the files back to check them. Most tests
// build a small container in memory, soundResource() or a few old-style blocks, write it to the
// scratch folder and run export and inspect on it. The sizes of WAV files, the MIDI files as
// midiref reads them and the numbers jsonNumber() takes from the JSON then have to agree with what
// was put in.
Bytes readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The first number after "key": in JSON text, from position from on.
long long jsonNumber(const std::string &json, const std::string &key, size_t from = 0)
{
    // The 3 added to the length of the key stands for its two quotes and the colon, so "rate" is
    // skipped with 7 characters. The result is -1 when the key is not found; a caller who wants
    // the value of a later sound passes the place where that sound begins.
    const size_t at = json.find("\"" + key + "\":", from);
    return at == std::string::npos ? -1 : std::stoll(json.substr(at + key.size() + 3));
}

class CliSound : public ::testing::Test {
protected:
    ScratchFolder scratch;
};

// Two voices, a sequence and a sampled effect in a sound resource.
Bytes soundResource()
{
    // The voice has 300 samples. Its rate byte 0xA6 is 166, which gives 1000000 / (256 - 166) =
    // 11111 samples a second, the rate the test expects.
    const Bytes voice = SoundBlock(0xA6, Bytes(300, 0x90));
    const Bytes sbl = ChunkContents("SBL ", Concat({Text("AUhd"), U32BE(3), Bytes{0, 0, 0x80}, Text("AUdt"),
                                                     U32BE(uint32_t(voice.size())), voice}));
    // The order sets the numbers: the sequence in ROL is sound 0 and the effect in SBL is sound 1.
    return Chunk("LECF", Chunk("SOUN", ChunkContents("SOU ", Concat({ChunkContents("ROL ", MidiFile(2, 480, {RichTrack()})), sbl}))));
}

} // namespace

TEST_F(CliSound, ExportsEverySoundOfAContainerIntoAFolder)
{
    const std::string file = scratch.File("sounds.001");
    WriteFile(file, soundResource());
    const std::string folder = scratch.File("out");
    CliResult r = RunCliProgram({"export", file, "LECF/SOUN", "--all", "-o", folder});
    ASSERT_EQ(0, r.Status) << r.Err;
    // The number in the name is that of the sound, and the ending tells its kind.
    const Bytes midi = readFile(folder + "/0000.mid");
    const Bytes wave = readFile(folder + "/0001.wav");
    ASSERT_FALSE(midi.empty());
    // A WAV header of 44 bytes and 300 frames of 2 bytes each.
    ASSERT_EQ(wave.size(), 44u + 600);
    EXPECT_EQ(Bytes(wave.begin() + 8, wave.begin() + 16), Text("WAVEfmt "));

    // The MIDI file as an independent reader reads it, with inspect's counts.
    CliResult inspect = RunCliProgram({"inspect", file, "LECF/SOUN", "--json"});
    ASSERT_EQ(0, inspect.Status) << inspect.Err;
    const midiref::TFile read = midiref::Read(midi);
    // The counts below mean something only if the file could be read, so this check ends the test.
    ASSERT_TRUE(read.Valid) << read.Problem;
    EXPECT_EQ(read.Format, 0) << "one track of format 2 is written as format 0";
    EXPECT_EQ(jsonNumber(inspect.Out, "events"), read.Events());
    EXPECT_EQ(jsonNumber(inspect.Out, "notes"), read.Notes());
    // The sampled effect's format and length.
    const size_t samples = inspect.Out.find("\"content\":\"samples\"");
    ASSERT_NE(samples, std::string::npos) << inspect.Out;
    // The search starts at the sampled effect, so a value of the sequence before it cannot be
    // taken by mistake.
    EXPECT_EQ(jsonNumber(inspect.Out, "rate", samples), 11111);
    EXPECT_EQ(jsonNumber(inspect.Out, "frames", samples), 300);
}

TEST_F(CliSound, OneSoundGoesToTheFileNamedForItsKind)
{
    const std::string file = scratch.File("sounds.001");
    WriteFile(file, soundResource());
    CliResult wave = RunCliProgram({"export", file, "LECF/SOUN", "--sound", "1", "-o", scratch.File("effect.wav")});
    ASSERT_EQ(0, wave.Status) << wave.Err;
    EXPECT_EQ(readFile(scratch.File("effect.wav")).size(), 644u);
    // Sound 0 is the sequence, so a .wav name does not fit it. The command refuses and leaves no
    // file behind.
    CliResult wrong = RunCliProgram({"export", file, "LECF/SOUN", "--sound", "0", "-o", scratch.File("music.wav")});
    EXPECT_EQ(2, wrong.Status);
    EXPECT_NE(wrong.Err.find("written as a .mid file"), std::string::npos) << wrong.Err;
    EXPECT_FALSE(std::filesystem::exists(scratch.File("music.wav")));
    // The two sounds are numbered 0 and 1; the message gives the count and the number asked for.
    CliResult missing = RunCliProgram({"export", file, "LECF/SOUN", "--sound", "5", "-o", scratch.File("x.wav")});
    EXPECT_EQ(2, missing.Status);
    EXPECT_NE(missing.Err.find("the block has 2 sounds; there is no number 5"), std::string::npos) << missing.Err;
}

TEST_F(CliSound, TheRealVoiceFileExportsItsVoices)
{
    const std::string voices = SharedDataFolder(DELVORIN_SHARED_DATA);
    // The test needs this one file besides the data folder, so it is skipped if either is absent.
    if (voices.empty() || !std::filesystem::exists(voices + "/scumm6-road/monster.sou"))
        GTEST_SKIP() << "no ../shared/data/scumm6-road/monster.sou";
    const std::string folder = scratch.File("voices");
    CliResult r = RunCliProgram({"export", voices + "/scumm6-road/monster.sou", "SOU ", "--all", "-o", folder});
    ASSERT_EQ(0, r.Status) << r.Err;
    size_t count = 0;
    // The comparison adds 1 for a .wav file and 0 for another.
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        count += entry.path().extension() == ".wav";
    EXPECT_EQ(count, 3u);
    CliResult inspect = RunCliProgram({"inspect", voices + "/scumm6-road/monster.sou", "SOU ", "--json"});
    ASSERT_EQ(0, inspect.Status) << inspect.Err;
    // Without a start position the first match counts, which is the first voice listed.
    EXPECT_EQ(jsonNumber(inspect.Out, "rate"), 21739);
    EXPECT_EQ(jsonNumber(inspect.Out, "frames"), 57344);
}

TEST_F(CliSound, AnAdLibEffectIsWrittenAsTheTextOfItsCommands)
{
    // The leading 5 comes out as the priority, and the ten bytes 0x33 as two groups of five notes.
    // The closing 0xFF does not appear in the text.
    const Bytes effect = Concat({Bytes{5, 2, 2}, Bytes(10, 0x33), Bytes{0xFF}});
    Bytes music = Concat({Bytes{0, 0, 0x80, 128, 1, 0, 0, 0, 0, 0, 0, 0, 0}, Bytes(6 + 128, 0)});
    // The music is one note: key 60 goes on, goes off 96 ticks later, and FF 2F 00 ends the track.
    music = Concat({music, Bytes{0x90, 60, 100}, Vlq(96), Bytes{0x80, 60, 0}, Bytes{0, 0xFF, 0x2F, 0}});
    const std::string file = scratch.File("sounds.lfl");
    // Both blocks have the tag AD, so the program has to tell the effect from the music by their
    // content: the first becomes a text file, the second a MIDI file.
    WriteFile(file, OldChunk("SO", Concat({OldChunk("AD", effect), OldChunk("AD", music)})));
    const std::string folder = scratch.File("adlib");
    CliResult r = RunCliProgram({"export", file, "SO", "--all", "-o", folder});
    ASSERT_EQ(0, r.Status) << r.Err;
    const Bytes text = readFile(folder + "/0000.txt");
    EXPECT_EQ(std::string(text.begin(), text.end()),
              "AdLib sound effect: priority 5, channel 2, 1 channels of commands\nChannel 0\n"
              "  Notes: 33 33 33 33 33 | 33 33 33 33 33\n");
    EXPECT_TRUE(midiref::Read(readFile(folder + "/0001.mid")).Valid);
    CliResult inspect = RunCliProgram({"inspect", file, "SO", "--json"});
    ASSERT_EQ(0, inspect.Status) << inspect.Err;
    EXPECT_NE(inspect.Out.find("\"content\":\"program\""), std::string::npos) << inspect.Out;
    EXPECT_NE(inspect.Out.find("\"layout\":\"AdLib music\""), std::string::npos) << inspect.Out;
}
