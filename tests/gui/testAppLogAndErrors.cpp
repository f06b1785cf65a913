// The log window's lines, and where exceptions that escape an event handler
// end: the program's own errors in the log, platform errors in a plain box,
// everything else in the error report, which can append to the error log.
#include "appTestSupport.h"

#include "formExceptionDlg.h"
#include "formLog.h"
#include "uErrors.h"
#include "uExceptionShower.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

namespace {
// Throws from inside the event loop, as a command's handler would.
template <class E>
void ThrowFromEventHandler(const char *message)
{
    // The zero timer throws on a later pass of the event loop, so the exception leaves through the
    // application's event handling and not through the test's body. The lambda keeps just the
    // pointer, so the message must live until then, as a string literal does.
    QTimer::singleShot(0, qApp, [message] { throw E(message); });
}

QStringList ReadLines(const QString &path)
{
    // A file that cannot be opened gives an empty list, which makes the callers' counts fail. Line
    // ends are not translated, and a final line feed yields one empty last entry.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll()).split(u'\n');
}

bool AnyReportDialog()
{
    // Qt lists hidden top-level widgets too, so a report that exists without being shown also
    // counts.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmExceptionDlg *>(w))
            return true;
    return false;
}
}  // namespace

TEST(AppLog, LinesReadTimeLevelAndMessage)
{
    AppTestApp();
    TfrmLog log;
    log.Output(TLogLevel::Warning, "Room 3 has no palette");
    log.Output(TLogLevel::Error, "Block at 0x12 is cut short");
    // Exactly two parts means that line feeds separate the lines and none follows the last one.
    const QStringList lines = log.Text().split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    // The pattern leaves room for more text after the seconds. The level is padded to seven
    // characters before the blank and colon, so WARNING and ERROR messages start in the same
    // column.
    static const QRegularExpression warning(QStringLiteral("^\\[\\d{1,2}:\\d\\d:\\d\\d[^\\]]*\\] WARNING : Room 3 has no palette$"));
    static const QRegularExpression error(QStringLiteral("^\\[\\d{1,2}:\\d\\d:\\d\\d[^\\]]*\\] ERROR   : Block at 0x12 is cut short$"));
    EXPECT_TRUE(warning.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(error.match(lines[1]).hasMatch()) << lines[1].toStdString();
    EXPECT_EQ(log.LineCount(), 2);
}

TEST(AppLog, WarningShowsTheHiddenWindowAndAnErrorBringsItToTheFront)
{
    TMainEnv env;
    TfrmLog *log = env.Main->LogWindow();
    log->hide();
    env.System().Log().Warning("Unknown layout");
    EXPECT_TRUE(log->isVisible());
    // The main window is made active first, so the log window's later activation can only come
    // from the error. Activation arrives through the event loop, hence the waiting checks.
    env.Main->activateWindow();
    QTRY_VERIFY(env.Main->isActiveWindow());
    env.System().Log().Error("Damaged block");
    QTRY_VERIFY(log->isActiveWindow());
    EXPECT_TRUE(log->Text().endsWith(QStringLiteral("ERROR   : Damaged block")));
}

TEST(AppErrors, ProgramErrorInAnEventHandlerGoesToTheLogWithoutDialog)
{
    TMainEnv env;
    bool dialogSeen = false;
    // Expected not to be called. Should a dialog open after all, it is noted and closed, and the
    // test fails instead of hanging in a modal loop.
    TModalAnswer watch([&](QWidget *modal) {
        dialogSeen = true;
        modal->close();
        return true;
    });
    ThrowFromEventHandler<EDecoderError>("Costume 7 has no frames");
    QTRY_VERIFY(env.Main->LogWindow()->Text().contains(QStringLiteral("ERROR   : Costume 7 has no frames")));
    EXPECT_FALSE(dialogSeen);
    // The watcher sees modal windows; this check also covers a report that was opened without
    // being modal.
    EXPECT_FALSE(AnyReportDialog());
}

TEST(AppErrors, FileCreationErrorShowsThePlainMessageBox)
{
    TMainEnv env;
    QString text;
    bool report = false;
    TModalAnswer answer([&](QWidget *modal) {
        // The kind of dialog and its text are taken before the close, and the checks run once the
        // event loop has returned to the test.
        report = qobject_cast<TfrmExceptionDlg *>(modal) != nullptr;
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            text = box->text();
        modal->close();
        return true;
    });
    ThrowFromEventHandler<EFCreateError>("Cannot create file \"/readonly/x.dvb\"");
    QTRY_VERIFY_WITH_TIMEOUT(answer.Answered(), 10000);
    EXPECT_FALSE(report);
    // The box shows the exception's message as it is, with no class name or address added.
    EXPECT_EQ(text, QStringLiteral("Cannot create file \"/readonly/x.dvb\""));
}

TEST(AppErrors, CrashCommandOpensTheReportWhichAppendsToTheErrorLog)
{
    TMainEnv env;
    const QString logFile = TfrmExceptionDlg::ErrorLogFileName();
    // The report appends to this file, so entries left by an earlier run would upset the counts
    // below.
    QFile::remove(logFile);
    EXPECT_TRUE(logFile.endsWith(QStringLiteral("/app_gui_tests_Error.log")));

    QString confirmation;
    // Two dialogs come one after the other: the question whether to crash, answered here with Yes,
    // and then the report, which the second answerer handles.
    auto yes = AnswerMessageBox(&confirmation, QMessageBox::Yes);
    QString title, className, address;
    QStringList stack;
    TModalAnswer report([&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmExceptionDlg *>(modal);
        // Returning false leaves the answerer waiting, so the confirmation box does not use it up.
        if (!dialog)
            return false;
        title = dialog->windowTitle();
        className = dialog->findChild<QLabel *>(QStringLiteral("lbExceptionClass"))->text();
        address = dialog->findChild<QLabel *>(QStringLiteral("lbExceptionAddress"))->text();
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstCallStack"));
        for (int i = 0; i < list->count(); ++i)
            stack << list->item(i)->text();
        // Two clicks write two entries, which proves that the log is appended to and not
        // overwritten. The counts of 2 below come from this.
        dialog->WriteLogButton()->click();
        dialog->WriteLogButton()->click();
        dialog->OKButton()->click();
        return true;
    });
    // Triggered from a timer so that the exception escapes from an event handler, the case the
    // report is made for.
    QTimer::singleShot(0, env.Commands().actnToolsCrashDelvorin, &QAction::trigger);
    QTRY_VERIFY_WITH_TIMEOUT(report.Answered(), 20000);

    EXPECT_EQ(confirmation, QString::fromLatin1(CrashConfirmation));
    EXPECT_EQ(title, QStringLiteral("Delvorin - OOPS!"));
    EXPECT_EQ(className, QStringLiteral("ECrashTest"));
    EXPECT_TRUE(address.startsWith(QStringLiteral("0x"))) << address.toStdString();
    // The stack names the functions the exception came through.
    EXPECT_FALSE(stack.filter(QStringLiteral("TdmDelvorin::ToolsCrash")).isEmpty()) << stack.join(u'\n').toStdString();

    const QStringList lines = ReadLines(logFile);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Error occured on .+ at approximately .+$"))).size(), 2);
    EXPECT_EQ(lines.filter(QStringLiteral("ECrashTest: Delvorin was asked to crash, and so it did")).size(), 2);
    // The address in the log has to be the very one the dialog showed.
    EXPECT_EQ(lines.filter(QStringLiteral("Exception Address: ") + address).size(), 2);
    // An entry holds two rules of 71 equals signs, so two entries give four.
    EXPECT_EQ(lines.count(QString(71, u'=')), 4);
    EXPECT_EQ(lines.count(QStringLiteral("Call stack:")), 2);
    EXPECT_EQ(lines.count(QStringLiteral("Active control:")), 2);
    QFile::remove(logFile);
}

TEST(AppErrors, ReportsWithoutSystemObjectStillShowTheDialog)
{
    // Just the application object is set up here, with no main window and no system object.
    AppTestApp();
    TModalAnswer report([](QWidget *modal) {
        // Any other modal window is left alone and does not count as the answer, so a plain
        // message box would let the wait below run out.
        if (!qobject_cast<TfrmExceptionDlg *>(modal))
            return false;
        modal->close();
        return true;
    });
    // Without the system object's filter even the program's own errors are
    // reported, as during the final shutdown.
    ThrowFromEventHandler<EDelvorinError>("Late failure");
    QTRY_VERIFY_WITH_TIMEOUT(report.Answered(), 10000);
}
