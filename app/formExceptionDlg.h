#pragma once
// The report of an exception nobody expected: its class, message and
// address, the call stack where it was thrown and the chain of focused
// controls; it can append all this to the error log beside the program.
#include "uExceptionShower.h"

#include <QDateTime>
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class TfrmExceptionDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExceptionDlg(QWidget *parent = nullptr);

    // Fills the dialog and shows it modally.
    void ShowReport(const TExceptionInfo &info);
    // Fills the dialog without showing it.
    void Fill(const TExceptionInfo &info);
    // Appends the report to the error log; raises EFCreateError or
    // EWriteError when the log cannot be written.
    void WriteToErrorLog();
    // The report's lines as they are appended to the log.
    QStringList ReportLines() const;

    // The program's error log: "<program>_Error.log" beside the executable,
    // or in the user's data folder when that folder is read-only.
    static QString ErrorLogFileName();

    QPushButton *WriteLogButton() const { return btnWriteLog_; }
    QPushButton *OKButton() const { return btnOK_; }

private:
    static QStringList ActiveControlChain();
    static void FitListWidth(QListWidget *list);

    QDateTime filledAt_;
    QLabel *lbClass_;
    QLabel *lbAddress_;
    QLabel *lbMessage_;
    QListWidget *lstCallStack_;
    QListWidget *lstActiveControl_;
    QPushButton *btnWriteLog_;
    QPushButton *btnOK_;
    QPushButton *btnTerminate_;
};
