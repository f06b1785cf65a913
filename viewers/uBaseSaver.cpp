/*
 * Gives savers a common way to report failures and ask for a target file; Save does nothing here
 * and is left to derived classes.
 */
#include "uLogger.h"
#include "uBaseSaver.h"

#include <QFileDialog>

TBaseSaver::TBaseSaver(TViewerEnvironment environment) : environment_(std::move(environment)) {}

void TBaseSaver::ReportError(const QString &message)
{
    // Set before the log is looked for, so HasError also tells of failures when there is no log.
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
