/*
 * Keeps log lines in a read-only Scintilla editor inside a snapping child window. Output formats
 * the message with the current time, appends it, scrolls to it and then decides how strongly the
 * window draws attention to itself.
 */
#include "formLog.h"

#include "uLocalTime.h"

#include <Qsci/qsciscintilla.h>
#include <QVBoxLayout>

TfrmLog::TfrmLog(QWidget *parent) : TformChild(parent)
{
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(QStringLiteral("Log"));
    editor_ = new QsciScintilla(this);
    editor_->setObjectName(QStringLiteral("memoLog"));
    editor_->setReadOnly(true);
    QFont font(QStringLiteral("Courier New"));
    // 13 pixels at 96 dpi become 13 * 72 / 96 = 9.75 points.
    font.setStyleHint(QFont::Monospace);
    // The editor takes sizes in points only: 13 pixels at this screen's density.
    font.setPointSizeF(13.0 * 72.0 / logicalDpiY());
    editor_->setFont(font);
    // The scroll bar follows the longest line rather than a fixed width.
    editor_->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1);
    editor_->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1);
    for (int margin = 0; margin < 5; ++margin)
        editor_->setMarginWidth(margin, 0);
    editor_->setWrapMode(QsciScintilla::WrapNone);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);
    resize(640, 150);
}

void TfrmLog::Output(TLogLevel level, const std::string &message)
{
    const std::string line = FormatLogLine(level, LongTimeText(QTime::currentTime()).toStdString(), message);
    QString text = QString::fromStdString(line);
    // The line break goes before each line but the first, so the text never ends with an empty
    // line and LineCount needs no correction for one.
    if (editor_->length() > 0)
        text.prepend(u'\n');
    // Appending works on a read-only editor; typing does not.
    editor_->append(text);
    const int last = editor_->lines() - 1;
    // Column 0 keeps the view at the start of a long line instead of scrolling it sideways.
    editor_->setCursorPosition(last, 0);
    editor_->ensureLineVisible(last);
    if (!isVisible())
        show();
    if (level == TLogLevel::Error) {
        raise();
        activateWindow();
    }
}

QString TfrmLog::Text() const { return editor_->text(); }

// Scintilla counts one line even in an empty document, hence the separate case for 0.
int TfrmLog::LineCount() const { return editor_->length() == 0 ? 0 : editor_->lines(); }
