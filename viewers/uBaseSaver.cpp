/*
 * Gives savers their common parts: error logging, the choice of a target file, the offered name
 * and the closing message. A derived saver overrides Save and calls these helpers, which reach the
 * log, the dialog's parent and the status report through the stored environment.
 */
#include "uLogger.h"
#include "uBaseSaver.h"

#include "uFormat.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// "812 bytes", "40.0 KB", "12.3 MB", "1.1 GB".
std::string sizeText(int64_t bytes)
{
    if (bytes < 1024)
        return Format("%d bytes", {static_cast<long long>(bytes)});
    const char *units[] = {"KB", "MB", "GB"};
    double size = double(bytes) / 1024;
    int unit = 0;
    // Stops at GB, the last unit, so larger sizes just grow in number: 2048 GB stays "2048.0 GB".
    while (size >= 1024 && unit < 2) {
        size /= 1024;
        ++unit;
    }
    // Rounds to whole tenths in integers: 1536 bytes is 1.5 KB, so 15 tenths, printed as 15 / 10
    // and 15 % 10.
    const long long tenths = static_cast<long long>(size * 10 + 0.5);
    return Format("%d.%d %s", {tenths / 10, tenths % 10, units[unit]});
}

} // namespace

TBaseSaver::TBaseSaver(TViewerEnvironment environment) : environment_(std::move(environment)) {}

void TBaseSaver::ReportError(const QString &message)
{
    error_ = true;
    if (environment_.Log)
        environment_.Log->Error(message.toStdString());
}

void TBaseSaver::Save(const QString &, TBlock &, TDecoder *) {}

QString TBaseSaver::ButtonCaptionFormat(TBlock &) const
{
    return QStringLiteral("Base saver %s");
}

QString TBaseSaver::ChooseFileName(const QString &title, const QString &offeredName, const QString &filter) const
{
    if (choose_)
        return choose_(title, offeredName, filter);
    return QFileDialog::getSaveFileName(environment_.DialogParent, title, offeredName, filter);
}

QString TBaseSaver::OfferedName(const QString &fileName, const TBlock &block, const QString &extension) const
{
    return QString::fromStdString(OfferedFileName(environment_.IdentityOf(fileName, block), extension.toStdString(),
                                                  fileName.toStdString()));
}

void TBaseSaver::ReportSaved(const QStringList &files, const QString &what) const
{
    // The test for an empty list also protects files.first() below.
    if (!environment_.ReportDone || files.isEmpty())
        return;
    int64_t bytes = 0;
    // Sizes are read from disk, so the files must be completely written before this is called.
    for (const QString &file : files)
        bytes += QFileInfo(file).size();
    std::string message = "Saved " + files.first().toStdString();
    if (files.size() > 1)
        message += Format(" and %d more", {static_cast<int>(files.size() - 1)});
    message += ": " + (what.isEmpty() ? std::string() : what.toStdString() + ", ") + sizeText(bytes);
    environment_.ReportDone(QString::fromStdString(message));
}
