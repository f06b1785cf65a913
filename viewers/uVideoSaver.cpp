/*
 * Exports a video block as AVI in fixed steps: prepare, choose the target, confirm overwriting,
 * write, report. Preparing comes first because its results supply the audio format for the dialog
 * and the frame count for the progress range. Each question and the progress display can be
 * replaced by a callback, and a refusal at any step ends the save without a success report.
 */
#include "uVideoSaver.h"

#include "compSaveVideoDialog.h"
#include "uBinarySaver.h"
#include "uDecoder.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uVideoExport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

#include <memory>

int TVideoSaver::KindNumber() const
{
    return dkVideo;
}

QString TVideoSaver::ButtonCaptionFormat(TBlock &) const
{
    return QStringLiteral("Save %s as AVI");
}

bool TVideoSaver::chooseTarget(TVideoSaveRequest &request, const QString &offeredName)
{
    // The callback fills in the request itself; the audio rate and channels are already set in it.
    if (chooseVideo_)
        return chooseVideo_(request);
    TSaveVideoDialog dialog(Environment().DialogParent);
    dialog.selectFile(offeredName);
    dialog.SetAudioFormatSource(request.AudioSampleRate, request.AudioChannels);
    if (!dialog.Execute())
        return false;
    request.FileName = dialog.FileName();
    request.Video = dialog.CompressorChoice();
    request.Audio = dialog.AudioChoice();
    return true;
}

bool TVideoSaver::mayOverwrite(const QString &chosen)
{
    // The chosen name and the file the first segment really takes (they
    // differ when the chosen name has no ".avi").
    QStringList names{chosen};
    const QString first = QString::fromStdString(AVISegmentName(chosen.toStdString(), 0));
    if (first != chosen)
        names << first;
    // Names that do not exist raise no question, and a single No refuses the whole save.
    for (const QString &name : names) {
        if (!QFileInfo::exists(name))
            continue;
        const QString question = QString::fromStdString(Format("File \"%s\" already exists. Overwrite?", {name.toStdString()}));
        const bool yes = confirm_ ? confirm_(question)
                                  : QMessageBox::warning(Environment().DialogParent, QStringLiteral("Confirm"), question,
                                                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        if (!yes)
            return false;
    }
    return true;
}

void TVideoSaver::Save(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    auto *video = dynamic_cast<TVideoDecoder *>(decoder);
    if (!video)
        throw EViewerError("The AVI export needs a video decoder");
    TVideoExport exporter(*video, fileName.toStdString(), block);
    try {
        exporter.Prepare();
    } catch (const EViewerError &) {
        // Passed to the caller, like the exception for a wrong decoder above. The handler below
        // reports instead and returns before any dialog opens.
        throw;
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
        return;
    }

    TVideoSaveRequest request;
    request.AudioSampleRate = exporter.Info().AudioSampleRate;
    request.AudioChannels = exporter.Info().AudioChannels;
    // An empty name counts as cancelled even when the chooser returned true, which a callback can
    // do.
    if (!chooseTarget(request, OfferedName(fileName, block, QStringLiteral(".avi"))) || request.FileName.isEmpty())
        return;
    if (!mayOverwrite(request.FileName))
        return;

    TVideoExportOptions options;
    options.Video = request.Video;
    options.Audio = request.Audio;
    const int32_t frameCount = exporter.Info().FrameCount;
    std::unique_ptr<QProgressDialog> progressDialog;
    TVideoExport::TProgress progress = progress_;
    // With a progress callback set, no progress dialog is created at all.
    if (!progress) {
        // The range ends at the last frame's index: 100 frames give 0 to 99. The max keeps an
        // empty video from giving -1.
        progressDialog = std::make_unique<QProgressDialog>(QStringLiteral("Saving AVI"), QStringLiteral("Cancel"), 0,
                                                           std::max(frameCount - 1, 0), Environment().DialogParent);
        progressDialog->setWindowModality(Qt::WindowModal);
        progressDialog->setMinimumDuration(500);
        // Captures by reference, which holds because Write is called while these locals still
        // exist.
        progress = [&](int frame, int) {
            progressDialog->setValue(frame);
            // Write keeps this function busy until it ends, so events are processed here for a
            // click on Cancel to register before it is checked.
            QCoreApplication::processEvents();
            return !progressDialog->wasCanceled();
        };
    }
    const TVideoExport::TResult result =
        exporter.Write(request.FileName.toStdString(), options, progress,
                       [this](const std::string &message) { ReportError(QString::fromStdString(message)); });
    if (result.Cancelled)
        return;
    QStringList segments;
    // The export may be split over several files, so the report lists the names Write returned,
    // not the chosen one.
    for (const std::string &segment : result.Segments)
        segments.append(QString::fromStdString(segment));
    ReportSaved(segments, QString::fromStdString(Format("%d frames", {frameCount})));
}
