// The AVI saver, its save dialog and the two compression dialogs.
#include "viewerTestSupport.h"

#include "aviReadBack.h"
#include "compSaveVideoDialog.h"
#include "fakeVideoDecoder.h"
#include "formAudioCodecDialog.h"
#include "formVideoCodecDialog.h"
#include "uVideoSaver.h"
#include "uViewerTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

using namespace viewertest;
namespace fs = std::filesystem;

namespace {

// The saver's questions to the user are answered here by lambdas that read target, choice and
// overwrite at the time of the call. A test therefore sets those fields, calls Save, and then
// checks what was recorded in dialogs, questions, reports and log.
class VideoSaver : public TGuiTest {
protected:
    // Members are initialised in the order they are declared, not in the order of this list. log,
    // reports and world must stay declared above saver and video, which take them here.
    VideoSaver() : saver(Environment(log.Log, nullptr, &reports)), video(world.Context())
    {
        block = MakeBlock("ANIM", 0, 16, "intro.san");
        // Capturing this rather than copies lets a test change target between two saves. An empty
        // target makes the dialog answer false; the count goes up either way.
        saver.SetVideoDialog([this](TVideoSaveRequest &request) {
            ++dialogs;
            request.FileName = target;
            request.Video = choice;
            return !target.isEmpty();
        });
        saver.SetOverwriteQuestion([this](const QString &question) {
            questions.push_back(question.toStdString());
            return overwrite;
        });
    }
    // Paths lie inside the temporary folder, which QTemporaryDir deletes together with the
    // fixture, so no test sees another's files.
    QString file(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    TDecoderWorld world;
    TKeptLog log;
    std::vector<QString> reports;
    TVideoSaver saver;
    dectest::TFakeVideoDecoder video;
    std::unique_ptr<TBlock> block;
    QString target;
    TCompressorChoice choice;
    int dialogs = 0;
    std::vector<std::string> questions;
    bool overwrite = true;
};

TEST_F(VideoSaver, TheProgramOffersItForVideos)
{
    TViewerSet set(Environment(log.Log));
    TVideoSaver *found = set.FindSaver<TVideoSaver>();
    // ASSERT rather than EXPECT, because the next lines dereference the pointer.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->KindNumber(), dkVideo);
    EXPECT_EQ(found->ButtonCaptionFormat(*block), "Save %s as AVI");
    // The whole list is compared, so another handler of this kind, or one with a different number,
    // fails here.
    EXPECT_EQ(set.Manager().HandlersOfKind(dkVideo), (std::vector<int>{3, 9}));
}

TEST_F(VideoSaver, WritesEveryFrameToTheChosenFile)
{
    target = file("intro.avi");
    saver.Save("/g/intro.san", *block, &video);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(log.Lines.empty());
    // The check reads the finished file back from disk, so it covers what was really written and
    // not only what Save reported.
    const dectest::TReadBackAVI avi = dectest::ReadBackAVI(target.toStdString());
    EXPECT_EQ(avi.Frames.size(), 5u);
    EXPECT_EQ(avi.VideoTitle, "Delvorin5 - intro.san 00 Video");
    // Any handle that Save opened on the fake decoder has to be closed again by the time it
    // returns.
    EXPECT_EQ(video.OpenHandles, 0);
    // The status line says what was written.
    ASSERT_EQ(reports.size(), 1u);
    // Only the start and the end of the line are compared; the size between them is left open, so
    // the test does not depend on how many bytes the file takes.
    EXPECT_TRUE(reports[0].startsWith(QStringLiteral("Saved %1: 5 frames, ").arg(target))) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].endsWith(" KB")) << reports[0].toStdString();
}

TEST_F(VideoSaver, AFirstFrameThatFailsIsLoggedAndNothingIsAsked)
{
    video.FailingFrames = {0};
    target = file("intro.avi");
    saver.Save("/g/intro.san", *block, &video);
    // No dialog at all shows that the first frame is decoded before the user is asked for a file
    // name. Asking first would make the user choose a file for a video that cannot be saved.
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Frame 0 is damaged"});
    EXPECT_TRUE(saver.HasError());
    EXPECT_FALSE(QFileInfo::exists(target));
    // A null decoder is reported by an exception, unlike the damaged frame above, which is logged
    // and leaves HasError set.
    EXPECT_THROW(saver.Save("/g/x", *block, nullptr), EViewerError);
}

TEST_F(VideoSaver, AsksBeforeReplacingTheChosenOrTheRealTarget)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // five bytes are on disk before Save looks for the file.
    std::ofstream(file("intro.avi").toStdString()) << "older";
    target = file("intro");  // written as intro.avi
    overwrite = false;
    saver.Save("/g/intro.san", *block, &video);
    // The question names intro.avi although the dialog returned intro, so the extension is added
    // before the check for an existing file. Checking the bare name would find nothing and replace
    // the file without asking.
    EXPECT_EQ(questions, std::vector<std::string>{"File \"" + file("intro.avi").toStdString() + "\" already exists. Overwrite?"});
    // Five bytes is the length of "older": after a refusal the old file is untouched.
    EXPECT_EQ(fs::file_size(file("intro.avi").toStdString()), 5u);

    overwrite = true;
    saver.Save("/g/intro.san", *block, &video);
    EXPECT_EQ(dectest::ReadBackAVI(file("intro.avi").toStdString()).Frames.size(), 5u);
}

TEST_F(VideoSaver, CancellingTheProgressLeavesNoFile)
{
    target = file("intro.avi");
    int asked = 0;
    // Returning false stops the save. Frames 0 and 1 are allowed and frame 2 is refused, which
    // makes three calls in all.
    saver.SetProgress([&](int frame, int count) {
        ++asked;
        EXPECT_EQ(count, 5);
        return frame < 2;
    });
    saver.Save("/g/intro.san", *block, &video);
    EXPECT_EQ(asked, 3);
    // The folder as a whole must be empty, which also catches a partial file left under some other
    // name.
    EXPECT_TRUE(fs::is_empty(folder.path().toStdString()));
}

TEST_F(VideoSaver, TheSaveDialogWarnsAboutUncompressedVideo)
{
    TSaveVideoDialog dialog;
    dialog.setDirectory(folder.path());
    EXPECT_EQ(dialog.VideoCompLabel()->text(), "n/a");
    EXPECT_EQ(dialog.AudioCompLabel()->text(), "n/a");
    // The buttons hold their captions whole; the labels stand beside them.
    for (const char *name : {"VideoCompButton", "AudioCompButton"}) {
        // findChild looks the button up by its object name, so renaming the widget in the dialog
        // breaks this lookup and not the build.
        const QPushButton *button = dialog.findChild<QPushButton *>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_GE(button->width(), button->sizeHint().width()) << name;
        // Both buttons are compared with the video label. x() and geometry() are relative to the
        // parent widget, so the comparison means something only while buttons and label share one.
        EXPECT_GT(dialog.VideoCompLabel()->x(), button->geometry().right()) << name;
    }
    std::vector<std::string> warnings;
    bool ok = false;
    // ok is captured by reference, so the same handler refuses the first accept() and agrees to
    // the second.
    dialog.SetUncompressedWarning([&](const QString &text) {
        warnings.push_back(text.toStdString());
        return ok;
    });
    dialog.selectFile(file("intro.avi"));
    dialog.accept();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], TSaveVideoDialog::UncompressedWarning());
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "Cancel keeps the dialog open";
    ok = true;
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    TSaveVideoDialog compressed;
    TCompressorChoice mpeg4;
    mpeg4.Valid = true;
    mpeg4.Encoder = "mpeg4";
    compressed.SetCompressorChoice(mpeg4);
    EXPECT_EQ(compressed.VideoCompLabel()->text(), "MPEG-4 part 2");
    // This handler would refuse, so the accepted result below is possible only if the warning is
    // not raised for a compressed choice.
    compressed.SetUncompressedWarning([&](const QString &) { return false; });
    compressed.selectFile(file("intro.avi"));
    compressed.accept();
    EXPECT_EQ(compressed.result(), QDialog::Accepted);
}

TEST_F(VideoSaver, TheVideoDialogStartsUncompressedWithNoOptions)
{
    TfrmVideoCodecDialog dialog{TCompressorChoice{}};
    QListWidget *list = dialog.Compressors();
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), "(Uncompressed RGB)");
    EXPECT_EQ(list->currentRow(), 0) << "sorted first";
    EXPECT_FALSE(dialog.findChild<QCheckBox *>("xbKeyframes")->isChecked());
    EXPECT_FALSE(dialog.findChild<QCheckBox *>("xbTargetDataRate")->isChecked());
    EXPECT_EQ(dialog.findChild<QSlider *>("trackQuality")->value(), 100);
    for (const char *name : {"trackQuality", "edQuality", "xbKeyframes", "edKeyframes", "xbTargetDataRate",
                             "edTargetDataRate", "btnAbout", "btnConfigure"})
        EXPECT_FALSE(dialog.findChild<QWidget *>(name)->isEnabled()) << name;
    const TCompressorChoice result = dialog.Result();
    EXPECT_TRUE(result.Valid);
    EXPECT_EQ(result.Encoder, "");
    // The slider shows 100, yet the result carries -1: the value of a disabled control is not
    // taken as the user's choice.
    EXPECT_EQ(result.Quality, -1);
}

TEST_F(VideoSaver, TheVideoDialogReopensAChoiceAndProbesItsEncoder)
{
    // This local hides the fixture's member of the same name; the saver's dialog lambda does not
    // see it.
    TCompressorChoice choice;
    choice.Valid = true;
    choice.Encoder = "mpeg4";
    // Quality is kept in hundredths of a percent while the slider counts whole percents: 7549 /
    // 100 = 75.49, shown as 75.
    choice.Quality = 7549;
    choice.DataRate = 150;
    TfrmVideoCodecDialog dialog(choice);
    EXPECT_EQ(dialog.Compressors()->currentItem()->text(), "MPEG-4 part 2");
    EXPECT_EQ(dialog.findChild<QSlider *>("trackQuality")->value(), 75);
    EXPECT_TRUE(dialog.findChild<QCheckBox *>("xbTargetDataRate")->isChecked());
    EXPECT_EQ(dialog.findChild<QLabel *>("lbFourCCResult")->text(), "FMP4");
    EXPECT_EQ(dialog.findChild<QLabel *>("lbDeltaFramesResult")->text(), "Yes");
    // Every value shows whole when a compressor is chosen in a dialog that
    // opened with none.
    TfrmVideoCodecDialog fresh{TCompressorChoice{}};
    // Showing the dialog makes Qt lay it out. Before that the label widths compared below would
    // not be the real ones.
    fresh.show();
    for (const char *compressor : {"Cinepak", "MPEG-4 part 2"}) {
        // value(0) gives a null pointer when nothing matches, so a missing compressor ends in the
        // assertion and not in a crash.
        QListWidgetItem *item = fresh.Compressors()->findItems(compressor, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << compressor;
        fresh.Compressors()->setCurrentItem(item);
        for (const char *name : {"lbFourCCResult", "lbDriverNameResult", "lbDeltaFramesResult"}) {
            const QLabel *label = fresh.findChild<QLabel *>(name);
            // An empty text has no width and would pass the next check unnoticed.
            EXPECT_FALSE(label->text().isEmpty()) << name;
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << name << " " << compressor;
        }
    }
    ASSERT_GT(dialog.Restrictions()->count(), 0);
    // FFmpeg's MPEG-4 part 2 encoder takes any frame size and every depth.
    EXPECT_EQ(dialog.Restrictions()->item(0)->text(), "No known restrictions");

    auto *quality = dialog.findChild<QLineEdit *>("edQuality");
    quality->setText("250");
    // setText() does not emit editingFinished, so the handler is called directly. It cuts 250 down
    // to 100 and moves the slider along.
    dialog.QualityEdited();
    EXPECT_EQ(quality->text(), "100");
    EXPECT_EQ(dialog.findChild<QSlider *>("trackQuality")->value(), 100);
    const TCompressorChoice result = dialog.Result();
    EXPECT_EQ(result.Encoder, "mpeg4");
    // 100 percent * 100 = 10000. The data rate of 150 passes through unchanged, and the key frame
    // interval stays 0.
    EXPECT_EQ(result.Quality, 10000);
    EXPECT_EQ(result.DataRate, 150);
    EXPECT_EQ(result.KeyFrameEvery, 0);
}

// The encoders that hold pictures back are torn down after their probes
// too, SVT-AV1's among them (it used to hang the window when chosen).
TEST_F(VideoSaver, TheVideoDialogListsTheRestrictionsOfSVTAV1)
{
    TfrmVideoCodecDialog dialog{TCompressorChoice{}};
    QListWidgetItem *svt = nullptr;
    for (int row = 0; row < dialog.Compressors()->count(); ++row)
        if (dialog.Compressors()->item(row)->text().startsWith("SVT-AV1"))
            svt = dialog.Compressors()->item(row);
    // Which encoders exist depends on how FFmpeg was built, so a missing one skips the test and
    // does not fail it.
    if (!svt)
        GTEST_SKIP() << "FFmpeg has no SVT-AV1 encoder here";
    dialog.Compressors()->setCurrentItem(svt);
    ASSERT_EQ(dialog.Restrictions()->count(), 2);
    EXPECT_EQ(dialog.Restrictions()->item(0)->text(), "Width must be a multiple of 2");
    // Qt keeps override cursors on a stack, and a null pointer means it is empty: each cursor set
    // during the probe has been restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor is gone";
}

TEST_F(VideoSaver, TheAudioDialogOffersPCMAloneAndFormatsOfTheEncoders)
{
    TfrmAudioCodecDialog dialog(TAudioChoice{}, 22050, 2);
    QListWidget *tags = dialog.Tags();
    EXPECT_EQ(tags->currentItem()->text(), "(No compression (PCM))");
    EXPECT_EQ(dialog.Formats()->topLevelItemCount(), 0);
    // Plain PCM has no format rows to pick from, and OK stays disabled here; with a format
    // selected, as in the second dialog, it is enabled.
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
    EXPECT_EQ(dialog.findChild<QLabel *>("lbDriverNameResult")->text(), "No driver name available");
    EXPECT_FALSE(dialog.findChild<QCheckBox *>("xbShowAll")->isEnabled());
    for (int i = 0; i < tags->count(); ++i)
        EXPECT_FALSE(tags->item(i)->text().contains("PCM signed 16-bit little-endian")) << "plain PCM is one row";

    TfrmAudioCodecDialog chosen(TAudioChoice{"mp2", 3}, 22050, 2);
    ASSERT_NE(chosen.Formats()->currentItem(), nullptr);
    EXPECT_EQ(chosen.Formats()->currentItem()->text(0), "128 kBit/s, 22050 Hz, Stereo");
    // 128 kBit/s is 128000 / 8 = 16000 bytes a second. The list shows it rounded to KB, the label
    // further down in full.
    EXPECT_EQ(chosen.Formats()->currentItem()->text(1), "16KB/s");
    EXPECT_TRUE(chosen.OKButton()->isEnabled());
    EXPECT_EQ(chosen.findChild<QLabel *>("lbFormatIDResult")->text(), "0x0050 (mp2)");
    EXPECT_EQ(chosen.findChild<QLabel *>("lbDataRateResult")->text(), "16000 bytes/sec");
    EXPECT_EQ(chosen.findChild<QLabel *>("lbGranularityResult")->text(), "16000.0 blocks/sec");
    const TAudioChoice result = chosen.Result();
    EXPECT_EQ(result.Encoder, "mp2");
    EXPECT_EQ(result.FormatIndex, 3);
    EXPECT_EQ(AudioTagName(result), "MP2 (MPEG audio layer 2)");
    EXPECT_EQ(AudioFormatName(result, 22050, 2), "128 kBit/s, 22050 Hz, Stereo");
    EXPECT_EQ(AudioFormatName(TAudioChoice{}, 22050, 2), "Uncompressed PCM");
    // Bad choices come back as error texts and not as exceptions. Index -1 means no format was
    // chosen, 99 lies past the encoder's list, and an unknown encoder already fails at its name.
    EXPECT_EQ(AudioFormatName(TAudioChoice{"mp2", -1}, 22050, 2), "Error: Undefined format");
    EXPECT_EQ(AudioFormatName(TAudioChoice{"mp2", 99}, 22050, 2), "Error: Couldn't get format details (99)");
    EXPECT_EQ(AudioTagName(TAudioChoice{"nonesuch", 0}), "Error: Couldn't open driver");
}

} // namespace
