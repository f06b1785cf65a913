/*
 * Shows an unexpected exception in a modal dialog and can add the same report to a log file. Fill
 * copies the exception data, the time and the chain of focused controls into the widgets, and
 * ReportLines later builds its text from those widgets, so Fill has to run before the log is
 * written. ShowReport does the filling, centres the dialog and runs it. WriteToErrorLog rewrites
 * the whole log with the new report at its end.
 */
#include "formExceptionDlg.h"

#include "uErrors.h"
#include "uFormatQt.h"
#include "uLocalTime.h"
#include "uSafeFileWriter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <cstdlib>

namespace {
const QString Rule = QString(71, u'=');

// The "n/a" stays until Fill replaces it. The text can be selected with the mouse so that the user
// can copy it into a report.
QLabel *ValueLabel(const QString &name)
{
    auto *label = new QLabel(QStringLiteral("n/a"));
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
}  // namespace

TfrmExceptionDlg::TfrmExceptionDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExceptionDlg"));
    setWindowTitle(FormatText("%s - OOPS!", {Arg(QApplication::applicationDisplayName())}));
    auto *layout = new QVBoxLayout(this);

    auto *headline = new QLabel(QStringLiteral("OOPS! An error that shouldn't occur, did!"));
    QFont bold = headline->font();
    bold.setBold(true);
    headline->setFont(bold);
    layout->addWidget(headline);

    auto *info = new QGroupBox(QStringLiteral("Exception Info"));
    auto *form = new QFormLayout(info);
    lbClass_ = ValueLabel(QStringLiteral("lbExceptionClass"));
    lbAddress_ = ValueLabel(QStringLiteral("lbExceptionAddress"));
    lbMessage_ = ValueLabel(QStringLiteral("lbExceptionMessage"));
    lbMessage_->setWordWrap(true);
    form->addRow(QStringLiteral("Exception Class:"), lbClass_);
    form->addRow(QStringLiteral("Exception Address:"), lbAddress_);
    form->addRow(lbMessage_);
    layout->addWidget(info);

    auto *stack = new QGroupBox(QStringLiteral("Call Stack"));
    lstCallStack_ = new QListWidget;
    lstCallStack_->setObjectName(QStringLiteral("lstCallStack"));
    (new QVBoxLayout(stack))->addWidget(lstCallStack_);
    layout->addWidget(stack, 1);

    auto *control = new QGroupBox(QStringLiteral("Active Control"));
    lstActiveControl_ = new QListWidget;
    lstActiveControl_->setObjectName(QStringLiteral("lstActiveControl"));
    lstActiveControl_->setMaximumHeight(90);
    (new QVBoxLayout(control))->addWidget(lstActiveControl_);
    layout->addWidget(control);

    auto *buttons = new QHBoxLayout;
    btnWriteLog_ = new QPushButton(QStringLiteral("Write to Error Log"));
    btnOK_ = new QPushButton(QStringLiteral("OK"));
    btnTerminate_ = new QPushButton(QStringLiteral("Terminate"));
    // Enter therefore closes the dialog and lets the program go on; it does not terminate it.
    btnOK_->setDefault(true);
    buttons->addWidget(btnWriteLog_);
    buttons->addStretch();
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnTerminate_);
    layout->addLayout(buttons);

    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    // _Exit ends the process without running destructors or exit handlers, so no cleanup code
    // works on the state the exception left behind. Unsaved data is lost.
    connect(btnTerminate_, &QPushButton::clicked, this, [] { std::_Exit(EXIT_FAILURE); });
    connect(btnWriteLog_, &QPushButton::clicked, this, [this] {
        // An exception must not leave a slot and pass through Qt's event loop, so a failure to
        // write the log ends in a message box and the report stays open.
        try {
            WriteToErrorLog();
        } catch (const std::exception &e) {
            QMessageBox::critical(this, windowTitle(), QString::fromLocal8Bit(e.what()));
        }
    });
    resize(560, 480);
}

void TfrmExceptionDlg::Fill(const TExceptionInfo &info)
{
    filledAt_ = QDateTime::currentDateTime();
    // Read before the dialog is shown: exec() moves the focus into the dialog, and the chain would
    // then name its own buttons instead of the control in use when the error came up.
    const QStringList controls = ActiveControlChain();
    lbMessage_->setText(info.Message);
    lbClass_->setText(info.ClassName);
    lbAddress_->setText(info.Address);
    lstCallStack_->clear();
    lstCallStack_->addItems(info.CallStack);
    lstActiveControl_->clear();
    lstActiveControl_->addItems(controls);
    // The widths are measured from the items, so this comes after both lists have been filled.
    FitListWidth(lstCallStack_);
    FitListWidth(lstActiveControl_);
}

void TfrmExceptionDlg::ShowReport(const TExceptionInfo &info)
{
    Fill(info);
    // Uses the size set in the constructor. At 560x480 the dialog's own centre is (279, 239),
    // which is subtracted from the centre of the free screen area.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    exec();
}

// Walks from the focused widget up to and including its window, and stops there even if that
// window has a parent. With the focus in the log's editor the lines are "memoLog (QsciScintilla)"
// and "frmLog (TfrmLog)". The list is empty when no widget of the program has the focus.
QStringList TfrmExceptionDlg::ActiveControlChain()
{
    QStringList lines;
    for (QWidget *w = QApplication::focusWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        lines.append(FormatText("%s (%s)", {Arg(w->objectName()), w->metaObject()->className()}));
    return lines;
}

// Gives each item the width of the longest text plus 10 pixels, so the horizontal scroll bar
// reaches the end of that line: a widest text of 200 pixels makes all items 210 wide. An empty
// list gets only its scroll settings.
void TfrmExceptionDlg::FitListWidth(QListWidget *list)
{
    int widest = 0;
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(list->item(i)->text()));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSizeHint(QSize(widest + 10, metrics.height() + 2));
}

// Takes the texts from the labels and lists, so the log says what the dialog shows. The time is
// the one at which Fill ran, not the one at which the button was pressed.
QStringList TfrmExceptionDlg::ReportLines() const
{
    QStringList lines;
    lines << Rule
          << FormatText("Error occured on %s at approximately %s",
                            {Arg(ShortDateText(filledAt_.date())), Arg(LongTimeText(filledAt_.time()))})
          << Rule << FormatText("%s: %s", {Arg(lbClass_->text()), Arg(lbMessage_->text())})
          << FormatText("%s %s", {"Exception Address:", Arg(lbAddress_->text())}) << QString()
          << QStringLiteral("-----------") << QStringLiteral("Call stack:") << QStringLiteral("-----------");
    for (int i = 0; i < lstCallStack_->count(); ++i)
        lines << lstCallStack_->item(i)->text();
    lines << QString() << QStringLiteral("---------------") << QStringLiteral("Active control:")
          << QStringLiteral("---------------");
    for (int i = 0; i < lstActiveControl_->count(); ++i)
        lines << lstActiveControl_->item(i)->text();
    // The empty line separates this report from the one appended after it.
    lines << QString();
    return lines;
}

QString TfrmExceptionDlg::ErrorLogFileName()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // Only the last suffix is dropped: "tool.v2.exe" gives "tool.v2_Error.log".
    const QString name = program.completeBaseName() + QStringLiteral("_Error.log");
    QString folder = program.absolutePath();
    if (!QFileInfo(folder).isWritable()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // The data folder need not exist yet, and the log file could not be created without it.
        QDir().mkpath(folder);
    }
    return QDir(folder).filePath(name);
}

void TfrmExceptionDlg::WriteToErrorLog()
{
    const QString fileName = ErrorLogFileName();
    QByteArray text;
    QFile existing(fileName);
    // A missing log is fine and starts out empty. One that exists but cannot be opened must stop
    // here, because the write below replaces the whole file and the old reports would be lost.
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            throw EFCreateError(Format("Cannot open file \"%s\"", {Arg(fileName)}));
        text = existing.readAll();
    }
    for (const QString &line : ReportLines())
        text += line.toLocal8Bit() + '\n';
    // The old reports survive whatever goes wrong while the file is written.
    WriteWholeFile(fileName.toStdString(), text.constData(), static_cast<size_t>(text.size()));
}
