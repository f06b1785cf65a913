// Extended MIDI files in the sequence blocks: every event kept in the
// standard file written for them, read back by the independent reader with
// the ticks the engine plays them at; directories of several sequences;
// timbres listed; damaged sequences ended with a warning.
#include "decoderMIDI.h"
#include "midiReference.h"
#include "soundTestSupport.h"
#include "uJson.h"

using namespace dectest;
using namespace soundfix;

namespace {

// A sequence of every kind of event, the note at 60 struck again as it
// ends, a note of no length, a tempo event, loop controllers; and the
// written events the engine's player meets, at its 120 ticks a second.
struct TRichSequence {
    Bytes Events;
    size_t BranchPoint;
    std::vector<midiref::TEvent> Written;
};

TRichSequence richSequence()
{
    const Bytes start = Concat({Bytes{0xC0, 0x05}, Bytes{0x90, 60, 100}, Vlq(120)});
    const Bytes events = Concat({start,
                                 Bytes{60, 0xB0, 0x74, 0x03},                          // a loop of 3 at 60
                                 Bytes{0x91, 64, 80}, Vlq(0),                          // no length
                                 Bytes{60, 0x90, 60, 112}, Vlq(30),                    // struck again at 120
                                 Bytes{10, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40},        // a tempo of 1 s a beat
                                 Bytes{0xB0, 0x75, 0x7F},                              // the loop's end
                                 Bytes{0x7F, 0x49, 0xF0, 0x03, 0x7D, 0x01, 0x02},      // 200 ticks later
                                 Bytes{5, 0xFF, 0x2F, 0x00}});
    const std::string marker = "branch 0";
    Bytes markerData = {0x06, uint8_t(marker.size())};
    markerData.insert(markerData.end(), marker.begin(), marker.end());
    return {events,
            start.size(),
            {{0, 0xC0, {0x05}},
             {0, 0x90, {60, 100}},
             {0, 0xFF, markerData},
             {60, 0xB0, {0x74, 0x03}},
             {60, 0x91, {64, 80}},
             {60, 0x81, {64, 0x40}},
             {120, 0x80, {60, 0x40}},
             {120, 0x90, {60, 112}},
             {130, 0xFF, {0x51, 0x03, 0x07, 0xA1, 0x20}},
             {130, 0xB0, {0x75, 0x7F}},
             {150, 0x80, {60, 0x40}},
             {330, 0xF0, {0x03, 0x7D, 0x01, 0x02}},
             {335, 0xFF, {0x2F, 0x00}}}};
}

// A "GMD " block of a sound resource holding the bytes after its header.
TOpenFile soundFile(const Bytes &contents)
{
    return TOpenFile("xmidi.001", fixtures::Chunk("SOUN", fixtures::ChunkContents(
                                                               "GMD ", Concat({fixtures::ChunkContents("MDhd", {}), contents}))));
}

} // namespace

TEST(XMidi, EverySequenceEventIsWrittenAtTheTickTheEnginePlaysIt)
{
    const TRichSequence rich = richSequence();
    const Bytes branches = Concat({U16LE(1), U16LE(0), U32LE(uint32_t(rich.BranchPoint))});
    TOpenFile open = soundFile(XMidiFile({XMidiSequence(rich.Events, {}, branches)}));
    TBlock &block = open.At({0, 0});
    TMIDIDecoder decoder(open.Context());
    ASSERT_TRUE(decoder.CanDecode(open.Path(), block));
    const TMidiSequence sequence = decoder.DecodeMidi(open.Path(), block, 0);
    const midiref::TFile read = midiref::Read(sequence.File);
    ASSERT_TRUE(read.Valid) << read.Problem;
    EXPECT_EQ(read.Format, 0);
    EXPECT_EQ(read.Division, 60);
    ASSERT_EQ(read.Tracks.size(), 1u);
    EXPECT_EQ(read.Tracks[0].List, rich.Written);
    EXPECT_EQ(read.Tempos, std::vector<uint32_t>{500000});
    EXPECT_TRUE(sequence.NotCarried.empty());
    TJson info = TJson::Object();
    decoder.Describe(open.Path(), block, info);
    EXPECT_NE(info.Dump().find("\"layout\":\"extended\""), std::string::npos) << info.Dump();
    EXPECT_NE(info.Dump().find("\"events\":13,\"notes\":3"), std::string::npos) << info.Dump();
    EXPECT_TRUE(open.Warnings().empty()) << open.Warnings().front();
}

TEST(XMidi, ADirectoryOfSequencesIsAFileOfTracksAndTheirTimbresAreListed)
{
    const Bytes short1 = Concat({Bytes{0x92, 50, 60}, Vlq(200), Bytes{0xFF, 0x2F, 0x00}});
    const Bytes timbres = Concat({U16LE(2), Bytes{5, 0, 12, 1}});
    TOpenFile open = soundFile(XMidiFile({XMidiSequence(richSequence().Events), XMidiSequence(short1, timbres)}));
    TMIDIDecoder decoder(open.Context());
    const TMidiSequence sequence = decoder.DecodeMidi(open.Path(), open.At({0, 0}), 0);
    const midiref::TFile read = midiref::Read(sequence.File);
    ASSERT_TRUE(read.Valid) << read.Problem;
    EXPECT_EQ(read.Format, 2);
    ASSERT_EQ(read.Tracks.size(), 2u);
    // The note's end comes after the end the sequence gives: the track ends with it.
    EXPECT_EQ(read.Tracks[1].List, (std::vector<midiref::TEvent>{{0, 0x92, {50, 60}}, {200, 0x82, {50, 0x40}},
                                                                 {200, 0xFF, {0x2F, 0x00}}}));
    EXPECT_EQ(sequence.NotCarried, std::vector<std::string>{"Timbres of sequence 1 (patch/bank): 5/0, 12/1"});
}

TEST(XMidi, ALoneSequenceWithoutADirectoryIsRead)
{
    TOpenFile open = soundFile(XMidiSequence(richSequence().Events));
    TMIDIDecoder decoder(open.Context());
    const midiref::TFile read = midiref::Read(decoder.DecodeMidi(open.Path(), open.At({0, 0}), 0).File);
    ASSERT_TRUE(read.Valid) << read.Problem;
    EXPECT_EQ(read.Events(), 12) << "no branch point, no marker";
}

TEST(XMidi, ASequenceCutShortEndsWhereItIsCutWithAWarning)
{
    // The second note's length is cut off.
    const Bytes events = Concat({Bytes{0x90, 60, 100}, Vlq(20), Bytes{10, 0x90, 62, 100, 0x81}});
    TOpenFile open = soundFile(XMidiSequence(events));
    TMIDIDecoder decoder(open.Context());
    const midiref::TFile read = midiref::Read(decoder.DecodeMidi(open.Path(), open.At({0, 0}), 0).File);
    ASSERT_TRUE(read.Valid) << read.Problem;
    EXPECT_EQ(read.Notes(), 1);
    ASSERT_FALSE(open.Warnings().empty());
    EXPECT_NE(open.Warnings().front().find("Sequence 0 of the extended MIDI file has a note cut short at 4"),
              std::string::npos)
        << open.Warnings().front();
}
