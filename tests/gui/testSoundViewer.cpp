// The sound viewer on voices, sequences and lists of sounds built in code:
// the format line, the waveform with its marks, the event listing, the
// choice among several sounds, and what it says without an audio device.
#include "viewerTestSupport.h"

#include "decoderMIDI.h"
#include "decoderSoundList.h"
#include "decoderVOC.h"
#include "formSoundViewer.h"
#include "frameSoundViewer.h"
#include "scratchFolder.h"
#include "soundFixtures.h"
#include "uSoundPlayer.h"
#include "uViewerMan.h"
#include "uWaveformView.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace viewertest;
using namespace soundfix;

namespace {

// Builds small sound files from bytes, writes them to a scratch folder and shows one block in the
// sound viewer, then reads the pane's labels, lists and player. show() carries the whole path: the
// file handler opens the file, the analyzer walks to the block, and the viewer manager hands it to
// the decoder the test chose. It gives back the pane, or null when none came up, so tests check
// the pointer before using it. Two tests ask whether the machine has audio output and expect
// different things accordingly.
class SoundViewer : public TGuiTest {
protected:
    // Opens the file and shows its block at the path of child indexes.
    TfrmeSoundViewer *show(const Bytes &bytes, TSoundDecoder &decoder, std::initializer_list<int> path,
                           const std::string &name = "sound.001")
    {
        const std::string file = scratch.File(name);
        fixtures::WriteFile(file, bytes);
        files.OpenFile(file);
        analyzer.SetFile(file);
        TBlock *block = analyzer.RootBlock();
        // Children exist only once their parent has been analyzed, so each step analyzes before it
        // indexes. The path {0, 1} analyzes the root, enters child 0, analyzes that and ends on
        // its child 1.
        for (int index : path) {
            // The root is analyzed by passing null, deeper blocks by passing themselves.
            analyzer.Analyze(block == analyzer.RootBlock() ? nullptr : block, block->Children);
            block = block->Children[index];
        }
        handler = man.RegisterViewer(ViewerClassOf<TfrmSoundViewer>());
        man.ShowBlockWith(handler, &decoder, *block, QString::fromStdString(file));
        auto *window = static_cast<TfrmSoundViewer *>(man.GetViewerWindow(handler));
        return window ? window->ActiveFrame() : nullptr;
    }

    fixtures::ScratchFolder scratch;
    TKeptLog log;
    TSCUMMFileHandler files;
    // Members are built in the order written and destroyed in reverse: the analyzer refers to
    // files and log, and the context to the analyzer, so this order must stay.
    TAnalyzer analyzer{files, log.Log};
    TDecoderContext context{files, analyzer, log.Log};
    TViewerMan man{Environment(log.Log)};
    int handler = -1;
};

// Builds a "SOU " file whose one entry holds a VCTL chunk with the lip sync times, followed by the
// voice. The voice is thus the second child, which the tests reach with the path {0, 1}. An empty
// list leaves the VCTL chunk without content.
Bytes voiceFile(const std::vector<uint16_t> &lipSync)
{
    Bytes times;
    for (uint16_t t : lipSync)
        times = Concat({times, U16BE(t)});
    // The 8000 samples give the 8000 frames and 1.00 s that the format line is checked for.
    const Bytes voice = VoiceFile({SoundBlock(0x83, Unsigned8(Sine(8000, 80)))});
    // The voice's first four bytes are written as a literal tag and the rest follows from offset
    // 4, so nothing is doubled.
    return Concat({Text("SOU "), U32BE(0), fixtures::Chunk("VCTL", times), Text("Crea"), Bytes(voice.begin() + 4, voice.end())});
}

} // namespace

TEST_F(SoundViewer, ShowsAVoiceWithItsFormatWaveformAndLipSyncMarks)
{
    TCreativeVoiceDecoder decoder(context);
    TfrmeSoundViewer *frame = show(voiceFile({15, 30}), decoder, {0, 1});
    ASSERT_NE(frame, nullptr) << (log.Errors().empty() ? "" : log.Errors().front());
    EXPECT_EQ(frame->FormatLabel()->text(), "8000 Hz, 8 bits, mono, 1.00 s (8000 frames), PCM");
    EXPECT_FALSE(frame->ShowsMidi());
    EXPECT_FALSE(frame->SoundList()->isVisibleTo(frame)) << "one sound needs no list";
    ASSERT_EQ(frame->MarkList()->count(), 2);
    // Lip sync times count sixtieths of a second: 15 / 60 is 0.25 s, shown as 0:00.25.
    EXPECT_EQ(frame->MarkList()->item(0)->text(), "0:00.25  Mouth rests (15/60 s)");
    // At 100 columns each holds a whole period of the sine: near the top of
    // the range both ways.
    frame->Waveform()->resize(100, 100);
    // 8000 frames over 100 columns make 80 frames a column. The samples have 8 bits, so limits of
    // 15000 can hold only if the range is given on a wider scale centred on zero.
    const auto [low, high] = frame->Waveform()->ColumnRange(50);
    EXPECT_LT(low, -15000);
    EXPECT_GT(high, 15000);
}

TEST_F(SoundViewer, SaysWhenPlaybackIsUnavailableAndOffersPlayWhenNot)
{
    TCreativeVoiceDecoder decoder(context);
    TfrmeSoundViewer *frame = show(voiceFile({}), decoder, {0, 1});
    ASSERT_NE(frame, nullptr);
    if (TSoundPlayer::OutputAvailable()) {
        EXPECT_TRUE(frame->PlaybackMessage().isEmpty());
        EXPECT_TRUE(frame->PlayButton()->isEnabled());
        // Positions count frames, so 4000 is the middle of the voice.
        frame->Player()->SetPosition(4000);
        EXPECT_EQ(frame->Player()->Position(), 4000);
    } else {
        EXPECT_EQ(frame->PlaybackMessage(), "Playback is unavailable: this machine has no audio output device.");
        EXPECT_EQ(frame->PlaybackLabel()->text(), frame->PlaybackMessage());
        EXPECT_FALSE(frame->PlayButton()->isEnabled());
        // Calls the player directly, past the disabled button: without a device it must stay
        // stopped by itself.
        frame->Player()->Play();
        EXPECT_FALSE(frame->Player()->IsPlaying());
    }
}

TEST_F(SoundViewer, PlaysThroughARealAudioOutputToTheEnd)
{
    if (!TSoundPlayer::OutputAvailable())
        GTEST_SKIP() << "this machine has no audio output";
    TCreativeVoiceDecoder decoder(context);
    TfrmeSoundViewer *frame = show(voiceFile({}), decoder, {0, 1});
    ASSERT_NE(frame, nullptr);
    TSoundPlayer *player = frame->Player();
    // The last tenth of the second-long voice.
    player->SetPosition(7200);
    // The spy starts after the position is set, so it counts just what the click causes.
    QSignalSpy changes(player, &TSoundPlayer::StateChanged);
    QTest::mouseClick(frame->PlayButton(), Qt::LeftButton);
    ASSERT_TRUE(player->IsPlaying());
    EXPECT_TRUE(frame->PauseButton()->isEnabled());
    // The output takes the samples at their rate and ends at the last one.
    for (int waited = 0; player->IsPlaying() && waited < 5000; waited += 20)
        QTest::qWait(20);
    // The remaining 800 frames last 0.1 s at 8000 Hz. The loop gives up after about 5 s, and this
    // check then reports a player that is still running.
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Position(), 0) << "back at the start once played";
    // At least one change for the start and one for the end.
    EXPECT_GE(changes.count(), 2);
}

TEST_F(SoundViewer, ListsTheEventsOfASequenceAndChoosesAmongSounds)
{
    const Bytes voice = SoundBlock(0xA6, Bytes(500, 0x80));
    const Bytes sbl = fixtures::ChunkContents(
        "SBL ", Concat({Text("AUhd"), U32BE(3), Bytes{0, 0, 0x80}, Text("AUdt"), U32BE(uint32_t(voice.size())), voice}));
    // The ROL sequence comes before the SBL sample, so the list shows the sequence at index 0 and
    // the sample at index 1.
    const Bytes soun = fixtures::Chunk(
        "SOUN", Concat({fixtures::ChunkContents("ROL ", MidiFile(0, 480, {RichTrack()})), sbl}));
    TSoundListDecoder decoder(context);
    TfrmeSoundViewer *frame = show(fixtures::Chunk("LECF", soun), decoder, {0, 0});
    ASSERT_NE(frame, nullptr) << (log.Errors().empty() ? "" : log.Errors().front());
    EXPECT_EQ(frame->SoundCount(), 2);
    EXPECT_TRUE(frame->ShowsMidi());
    EXPECT_EQ(frame->FormatLabel()->text(), "MIDI sequence: format 0, 1 tracks, 10 events, 2 notes, 480 ticks a beat");
    const QString events = frame->EventText()->toPlainText();
    EXPECT_TRUE(events.contains("Track 0 (")) << events.toStdString();
    EXPECT_TRUE(events.contains("Note on, channel 0: 60 100")) << events.toStdString();
    EXPECT_TRUE(events.contains("Tempo 500000 us a beat"));
    // Choosing in the list must switch the same pane from events to samples. The 500 frames
    // checked below are the 500 bytes given to the sound block.
    frame->SoundList()->setCurrentIndex(1);
    EXPECT_EQ(frame->SoundShown(), 1);
    EXPECT_FALSE(frame->ShowsMidi());
    EXPECT_EQ(frame->Sound().FrameCount(), 500);
}

TEST_F(SoundViewer, ListsTheCommandsOfAnAdLibEffectAndSaysTheyAreNotPlayed)
{
    // The 5 and 2 come back as priority and channel in the format line, the fourteen 0x11 bytes in
    // the instrument line, and the ten 0x22 bytes as two groups of five notes.
    const Bytes effect = Concat({Bytes{5, 2, 1}, Bytes(14, 0x11), Bytes{2}, Bytes(10, 0x22), Bytes{0xFF}});
    TMIDIDecoder decoder(context);
    TfrmeSoundViewer *frame = show(fixtures::OldChunk("SO", fixtures::OldChunk("AD", effect)), decoder, {0, 0}, "effect.lfl");
    ASSERT_NE(frame, nullptr) << (log.Errors().empty() ? "" : log.Errors().front());
    EXPECT_TRUE(frame->ShowsProgram());
    EXPECT_EQ(frame->FormatLabel()->text(), "AdLib sound effect: priority 5, channel 2, 1 channels of commands");
    const QString commands = frame->EventText()->toPlainText();
    EXPECT_TRUE(commands.startsWith("Channel 0\n  Instrument: A0 11, B0 11, C0 11")) << commands.toStdString();
    EXPECT_TRUE(commands.contains("  Notes: 22 22 22 22 22 | 22 22 22 22 22")) << commands.toStdString();
    // Expected with or without an audio device, because the kind of sound decides here.
    EXPECT_EQ(frame->PlaybackMessage(), "Programs for a sound chip are listed here, not played.");
    EXPECT_FALSE(frame->PlayButton()->isEnabled());
}

TEST_F(SoundViewer, ADecoderFailureLeavesNoPane)
{
    TMIDIDecoder decoder(context);
    // An "SPK " with no MIDI file in it, shown all the same.
    TfrmeSoundViewer *frame = show(fixtures::Chunk("SOUN", fixtures::ChunkContents("SPK ", Bytes(30, 1))), decoder, {0, 0});
    // The failure reaches the test as a null pane and a log entry, not as an exception out of
    // show().
    EXPECT_EQ(frame, nullptr);
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_NE(log.Errors().front().find("holds no MIDI sequence"), std::string::npos) << log.Errors().front();
}
