// MIDI sequences: the engine's blocks with their own headers before a MIDI
// file, cut tracks, the AdLib music of the older games made into a file;
// every written file read again by an independent reader with the counts
// the description gives.
#include "decoderMIDI.h"
#include "decoderSoundList.h"
#include "midiReference.h"
#include "soundTestSupport.h"
#include "uJson.h"
#include "uSoundBytes.h"
#include "uSoundExport.h"

using namespace dectest;
using namespace soundfix;

namespace {

// The description's number of that key in the one sound described.
int64_t describedNumber(TSoundDecoder &decoder, TOpenFile &open, TBlock &block, const std::string &key, int sound = 0)
{
    TJson out = TJson::Object();
    decoder.Describe(open.Path(), block, out);
    // Describe adds its list of sounds as the last member of the object, and the sound is an index
    // into that list.
    const TJson &described = out.Members().back().second.Elements().at(size_t(sound));
    for (const auto &[k, v] : described.Members())
        if (k == key)
            return std::stoll(v.Text());
    // The failure is recorded but the test runs on, so -1 is returned as a number that no count
    // can equal.
    ADD_FAILURE() << "no " << key << " in " << out.Dump();
    return -1;
}

// Format, Tracks, Events and Notes are what the written file must hold, not what the block held. A
// null Warning means that decoding must not warn at all.
struct TSequenceCase {
    const char *Name;
    Bytes Block;
    int Format, Tracks, Events, Notes;
    const char *Warning;
};

std::vector<TSequenceCase> sequenceCases()
{
    // The rich track has 10 events and 2 notes. Its file says format 2, yet the case expects
    // format 0, as a single track is written that way.
    const Bytes rich = MidiFile(2, 480, {RichTrack()});
    // The second track adds a note on and an end, so the totals become 12 events and 3 notes.
    const Bytes twoTracks = MidiFile(1, 96, {RichTrack(), Concat({Bytes{0, 0x91, 40, 1}, Bytes{0, 0xFF, 0x2F, 0}})});
    Bytes cut = MidiFile(0, 480, {RichTrack()});
    // Ten events less the two cut off leave eight. The case expects nine, because the written
    // track needs an end event again to be a valid one.
    cut.resize(cut.size() - 9);  // the last note off and the end are gone
    return {
        // Commercial version 6 blocks: an 8-byte MDhd, an MDpg, then format 2.
        {"HeadersBeforeAFormat2File",
         fixtures::ChunkContents("ADL ", Concat({fixtures::ChunkContents("MDhd", Bytes(8, 0)),
                                                 fixtures::ChunkContents("MDpg", Bytes(5, 1)), rich})),
         0, 1, 10, 2, nullptr},
        {"EmptyHeaderAndTwoTracks", fixtures::ChunkContents("ROL ", Concat({fixtures::ChunkContents("MDhd", {}), twoTracks})),
         1, 2, 12, 3, nullptr},
        {"CutTrack", fixtures::ChunkContents("GMD ", cut), 0, 1, 9, 2, "cut short"},
    };
}

// Cases print as their names in failure messages.
void PrintTo(const TSequenceCase &c, std::ostream *out)
{
    *out << c.Name;
}

class Sequences : public testing::TestWithParam<TSequenceCase> {};

} // namespace

// Each case goes through the decoder in the order a caller would use: can it be decoded, what is
// it, then the sequence. The bytes of the result are parsed by a reader that shares no state with
// the decoder.
TEST_P(Sequences, AreWrittenAsFilesAnIndependentReaderReadsWithTheCountsGiven)
{
    const TSequenceCase &c = GetParam();
    TOpenFile open("music.001", fixtures::Chunk("SOUN", c.Block));
    // The path leads to the first block inside SOUN, the device block, and not to SOUN itself.
    TBlock &block = open.At({0, 0});
    TMIDIDecoder decoder(open.Context());
    ASSERT_TRUE(decoder.CanDecode(open.Path(), block));
    ASSERT_EQ(decoder.GetContent(open.Path(), block, 0), TSoundContent::Midi);
    const TMidiSequence sequence = decoder.DecodeMidi(open.Path(), block, 0);
    const midiref::TFile read = midiref::Read(sequence.File);
    // Counts from a file that could not be parsed would mean nothing, so the test stops here with
    // the reader's own reason.
    ASSERT_TRUE(read.Valid) << read.Problem;
    EXPECT_EQ(read.Format, c.Format);
    EXPECT_EQ(int(read.Tracks.size()), c.Tracks);
    EXPECT_EQ(read.Events(), c.Events);
    EXPECT_EQ(read.Notes(), c.Notes);
    // The description is held against the file as read, so the two cannot drift apart even if a
    // case's numbers are changed.
    EXPECT_EQ(describedNumber(decoder, open, block, "events"), read.Events());
    EXPECT_EQ(describedNumber(decoder, open, block, "notes"), read.Notes());
    if (c.Warning) {
        ASSERT_FALSE(open.Warnings().empty());
        // Only the first warning is looked at, and only for a part of its text, so its wording can
        // change around that part.
        EXPECT_NE(open.Warnings().front().find(c.Warning), std::string::npos) << open.Warnings().front();
    } else {
        // The streamed message is evaluated only on failure, so front() is not called on an empty
        // list.
        EXPECT_TRUE(open.Warnings().empty()) << open.Warnings().front();
    }
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores and wants each to be unique.
INSTANTIATE_TEST_SUITE_P(EngineLayouts, Sequences, testing::ValuesIn(sequenceCases()),
                         [](const testing::TestParamInfo<TSequenceCase> &info) { return std::string(info.param.Name); });

TEST(SequenceBlocks, WithoutAMidiFileAreNotOffered)
{
    // Forty bytes of 3 hold no MIDI file header, which is what the decoder has to find before it
    // offers the block.
    TOpenFile open("nomidi.001", fixtures::Chunk("SOUN", fixtures::ChunkContents("SPK ", Bytes(40, 3))));
    TMIDIDecoder decoder(open.Context());
    EXPECT_FALSE(decoder.CanDecode(open.Path(), open.At({0, 0})));
}

TEST(AdLibMusic, TheOlderGamesMusicBecomesAFileWithItsInstrumentsListed)
{
    // Two bytes, the music mark, speed 128, play once; two instruments on
    // channels 1 and 2; then the track, its first event without a delta.
    Bytes contents = Concat({Bytes{0, 0, 0x80, 128, 1, 0, 0, 0, 0, 0, 2, 1, 2}, Bytes(6, 0)});
    // There is room for eight instruments of 16 bytes, each filled with its place plus one, so a
    // wrong slot shows in the listed bytes. The six zeros before them leave the other channel
    // bytes unused.
    for (int i = 0; i < 8; ++i)
        contents = Concat({contents, Bytes(16, uint8_t(i + 1))});
    // One note on, 96 ticks later its note off, then the end at once.
    contents = Concat({contents, Bytes{0x90, 60, 100}, Vlq(96), Bytes{0x80, 60, 0}, Bytes{0, 0xFF, 0x2F, 0}});
    TOpenFile open("music.lfl", fixtures::OldChunk("SO", fixtures::OldChunk("AD", contents)));
    TBlock *ad = open.Find("AD");
    ASSERT_NE(ad, nullptr);
    TMIDIDecoder decoder(open.Context());
    ASSERT_TRUE(decoder.CanDecode(open.Path(), *ad));
    const TMidiSequence sequence = decoder.DecodeMidi(open.Path(), *ad, 0);
    const midiref::TFile read = midiref::Read(sequence.File);
    ASSERT_TRUE(read.Valid) << read.Problem;
    EXPECT_EQ(read.Format, 0);
    EXPECT_EQ(read.Division, 480);
    // Speed 128 is half of 256, so a quarter note lasts twice 500000 microseconds: 1000000.
    EXPECT_EQ(read.Tempos, (std::vector<uint32_t>{500000u * 256 / 128}));
    EXPECT_EQ(read.Events(), 4);  // the tempo, the note on and off, the end
    EXPECT_EQ(read.Notes(), 1);
    // Two of the eight instrument slots have a channel byte, so two are listed. Numbering starts
    // at 0, which is why instrument 1 is the one filled with 02.
    ASSERT_EQ(sequence.NotCarried.size(), 2u);
    EXPECT_EQ(sequence.NotCarried[1],
              "AdLib instrument 1 (channel byte 2): 02 02 02 02 02 02 02 02 02 02 02 02 02 02 02 02");
}

TEST(AdLibEffects, AreListedCommandByCommandAndWrittenAsText)
{
    // Priority 5, channel 2; channel 0: an instrument, two notes, back to
    // its start; channel 1 (started by 10h): two notes; the end.
    Bytes instrument(14), notes(10);
    // Gives 11, 22 and so on up to EE. No two bytes are the same, so a swapped or shifted field
    // changes the text.
    for (uint8_t i = 0; i < 14; ++i)
        instrument[i] = uint8_t(0x11 * (i + 1));
    for (uint8_t i = 0; i < 10; ++i)
        notes[i] = uint8_t(0xA0 + i);
    // After priority and channel, code 1 is followed by the 14 instrument bytes and code 2 by the
    // 10 note bytes. 80h sends channel 0 back to its start and closes its commands.
    const Bytes contents = Concat({Bytes{5, 2, 1}, instrument, Bytes{2}, notes, Bytes{0x80, 0x10, 2}, notes, Bytes{0xFF}});
    TOpenFile open("effect.lfl", fixtures::OldChunk("SO", fixtures::OldChunk("AD", contents)));
    TBlock *ad = open.Find("AD");
    ASSERT_NE(ad, nullptr);
    TMIDIDecoder decoder(open.Context());
    ASSERT_TRUE(decoder.CanDecode(open.Path(), *ad));
    // Music and effects both come in an AD block, so the content has to be told from the bytes
    // inside: this one is a program, not MIDI.
    EXPECT_EQ(decoder.GetContent(open.Path(), *ad, 0), TSoundContent::Program);
    const TSoundProgram program = decoder.DecodeProgram(open.Path(), *ad, 0);
    EXPECT_EQ(program.Title, "AdLib sound effect: priority 5, channel 2, 2 channels of commands");
    // The instrument's 14 bytes are split as three register values, five for each operator and one
    // left over.
    EXPECT_EQ(program.Lines,
              (std::vector<std::string>{
                  "Channel 0",
                  "  Instrument: A0 11, B0 22, C0 33; operator 1: 44 55 66 77 88; operator 2: 99 AA BB CC DD; EE",
                  "  Notes: A0 A1 A2 A3 A4 | A5 A6 A7 A8 A9", "  Back to the channel's start",
                  "Channel 1 (started by 10)", "  Notes: A0 A1 A2 A3 A4 | A5 A6 A7 A8 A9"}));
    TJson info = TJson::Object();
    decoder.Describe(open.Path(), *ad, info);
    EXPECT_NE(info.Dump().find("\"content\":\"program\""), std::string::npos) << info.Dump();
    // The description keeps the instrument's bytes in plain order, without the register names that
    // the text form adds.
    EXPECT_NE(info.Dump().find("\"effect\":{\"priority\":5,\"channel\":2,\"channels\":[[\"instrument 11 22 33 44 55 66 77 "
                               "88 99 AA BB CC DD EE\",\"notes A0 A1 A2 A3 A4 A5 A6 A7 A8 A9\",\"loop\"],[\"notes"),
              std::string::npos)
        << info.Dump();
    const TSoundFile file = SoundFileOf(decoder, open.Path(), *ad, 0);
    EXPECT_EQ(file.Extension, ".txt");
    const std::string text(file.Bytes.begin(), file.Bytes.end());
    // The 11 is the length of "\nChannel 0\n", so the comparison covers the title and the first
    // line exactly.
    EXPECT_EQ(text.substr(0, program.Title.size() + 11), program.Title + "\nChannel 0\n");
    EXPECT_NE(text.find("\n  Instrument: A0 11, B0 22"), std::string::npos) << text;
}

TEST(AdLibEffects, CommandsRunningPastTheBlockOrOfTooManyChannelsAreNoEffect)
{
    // One full set of note data, so that each case fails for its own reason and not for short
    // notes, except where they are cut on purpose.
    const Bytes notes(10, 0x40);
    const Bytes cases[] = {
        Concat({Bytes{5, 2, 2}, notes}),                                          // no end
        Concat({Bytes{5, 2, 2}, Bytes(4, 1)}),                                    // notes cut short
        Concat({Bytes{5, 2, 2}, notes, Bytes{9, 9, 9, 2}, notes, Bytes{0xFF}}),   // four channels
        Bytes{5, 2, 0xFF},                                                        // no command
    };
    for (const Bytes &contents : cases) {
        TOpenFile open("effect.lfl", fixtures::OldChunk("SO", fixtures::OldChunk("AD", contents)));
        TMIDIDecoder decoder(open.Context());
        // The cases have no names; the bytes in the message tell which one was accepted.
        EXPECT_FALSE(decoder.CanDecode(open.Path(), *open.Find("AD"))) << HexBytes(contents);
    }
}

TEST(SoundResources, ListEveryDeviceVersionOfTheirSound)
{
    const Bytes voice = SoundBlock(0xA6, Bytes(12, 0x80));
    const Bytes sbl = fixtures::ChunkContents(
        "SBL ", Concat({Text("AUhd"), U32BE(3), Bytes{0, 0, 0x80}, Text("AUdt"), U32BE(uint32_t(voice.size())), voice}));
    // The order of the blocks inside SOU is the order of the sounds: ROL is 0, ADL is 1 and SBL is
    // 2.
    const Bytes soun = fixtures::Chunk(
        "SOUN", fixtures::ChunkContents(
                    "SOU ", Concat({fixtures::ChunkContents("ROL ", MidiFile(0, 480, {RichTrack()})),
                                    fixtures::ChunkContents("ADL ", Concat({fixtures::ChunkContents("MDhd", Bytes(8, 0)),
                                                                            MidiFile(2, 480, {RichTrack()})})),
                                    sbl})));
    TOpenFile open("device.001", soun);
    TSoundListDecoder decoder(open.Context());
    // Here the SOUN block itself is taken, since the list is made from the outer resource and not
    // from one device block.
    TBlock &block = open.At({0});
    ASSERT_EQ(decoder.GetSoundCount(open.Path(), block), 3);
    EXPECT_EQ(decoder.GetContent(open.Path(), block, 0), TSoundContent::Midi);
    EXPECT_EQ(decoder.GetContent(open.Path(), block, 1), TSoundContent::Midi);
    EXPECT_EQ(decoder.GetContent(open.Path(), block, 2), TSoundContent::Samples);
    // The voice block holds 12 bytes of sound data, one for each sample.
    EXPECT_EQ(decoder.DecodeSound(open.Path(), block, 2).Samples.size(), 12u);
    // Index 1 picks the ADL version, whose rich track has two notes.
    EXPECT_EQ(describedNumber(decoder, open, block, "notes", 1), 2);
}
