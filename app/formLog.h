#pragma once
// The log window: one line per error or warning, newest at the bottom. It
// shows itself for every line and comes to the front for errors.
#include "formChild.h"
#include "uLogger.h"

class QsciScintilla;

class TfrmLog : public TformChild {
    Q_OBJECT
public:
    explicit TfrmLog(QWidget *parent = nullptr);

    // The logger's output: appends "[time] ERROR   : message" or
    // "[time] WARNING : message".
    void Output(TLogLevel level, const std::string &message);

    QString Text() const;
    int LineCount() const;
    QsciScintilla *Editor() const { return editor_; }

private:
    QsciScintilla *editor_;
};
