#pragma once
// Savers write what a decoder makes of a block to a file the user chooses.
// The system object owns them; the viewer registry lists them under their
// kind number, beside the viewer windows.
#include "uViewerEnvironment.h"

#include <QString>
#include <QStringList>

#include <functional>

struct TBlock;
class TDecoder;

class TBaseSaver {
public:
    explicit TBaseSaver(TViewerEnvironment environment);
    virtual ~TBaseSaver() = default;
    TBaseSaver(const TBaseSaver &) = delete;
    TBaseSaver &operator=(const TBaseSaver &) = delete;

    // Logs the message as an error, as it is, and remembers that a save failed.
    virtual void ReportError(const QString &message);
    // Asks for a target file and writes the decoded block there.
    virtual void Save(const QString &fileName, TBlock &block, TDecoder *decoder);
    virtual int KindNumber() const { return -1; }
    // The informer button's caption with "%s" for the decoder's name.
    virtual QString ButtonCaptionFormat(TBlock &block) const;

    // Set by the first failure; never cleared.
    bool HasError() const { return error_; }

    // Asks the user for the file to write: (title, offered name, filter) ->
    // the chosen path, empty when cancelled. A save dialog unless replaced.
    using TChooseFileName = std::function<QString(const QString &title, const QString &offeredName,
                                                  const QString &filter)>;
    void SetFileNameDialog(TChooseFileName choose) { choose_ = std::move(choose); }

protected:
    // The name the save dialog offers for the block of the game file: the
    // entry's name, the file's for a block at its start, else its tag and
    // identification; ending in the extension given (".avi"; none: as it
    // is), with characters no file name may hold made underscores.
    QString OfferedName(const QString &fileName, const TBlock &block, const QString &extension = QString()) const;
    // Says in the status line that the files were written: "Saved FILE:
    // what, SIZE" ("and N more" after the first file of several).
    void ReportSaved(const QStringList &files, const QString &what = QString()) const;
    QString ChooseFileName(const QString &title, const QString &offeredName, const QString &filter) const;
    const TViewerEnvironment &Environment() const { return environment_; }

private:
    TViewerEnvironment environment_;
    TChooseFileName choose_;
    bool error_ = false;
};
