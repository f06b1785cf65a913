#pragma once
// Saves a video block as AVI files: asks for the target and the compression
// in the save-video dialog, then writes every frame and the sound with a
// progress dialog that can cancel.
#include "uBaseSaver.h"
#include "uCodecChoice.h"

#include <functional>

// What the save-video dialog asks for, and what it gives back.
struct TVideoSaveRequest {
    QString FileName;           // the chosen path; empty: cancelled
    TCompressorChoice Video;    // zero-filled at every save
    TAudioChoice Audio;
    int32_t AudioSampleRate = 0;  // of the video, for the audio formats
    int32_t AudioChannels = 0;
};

class TVideoSaver : public TBaseSaver {
public:
    using TBaseSaver::TBaseSaver;

    // The decoder must be a video decoder. A first frame that cannot be
    // decoded is logged and nothing is asked; later damaged frames are
    // logged and written with the picture before them.
    void Save(const QString &fileName, TBlock &block, TDecoder *decoder) override;
    int KindNumber() const override;
    QString ButtonCaptionFormat(TBlock &block) const override;

    // Replace the dialogs (tests): the save-video dialog (false: cancelled),
    // the overwrite question (false: No) and the progress dialog (false:
    // cancel).
    using TChooseVideo = std::function<bool(TVideoSaveRequest &request)>;
    using TConfirm = std::function<bool(const QString &question)>;
    using TProgress = std::function<bool(int frame, int frameCount)>;
    void SetVideoDialog(TChooseVideo choose) { chooseVideo_ = std::move(choose); }
    void SetOverwriteQuestion(TConfirm confirm) { confirm_ = std::move(confirm); }
    void SetProgress(TProgress progress) { progress_ = std::move(progress); }

private:
    bool chooseTarget(TVideoSaveRequest &request, const QString &offeredName);
    bool mayOverwrite(const QString &chosen);

    TChooseVideo chooseVideo_;
    TConfirm confirm_;
    TProgress progress_;
};
