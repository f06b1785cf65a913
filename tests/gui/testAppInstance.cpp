// One running copy per user: a second copy hands its command line over to
// the running one, which opens the files, and ends.
#include "appTestSupport.h"

#include "uCommandLine.h"
#include "uInstanceMan.h"

#include <QDataStream>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <QProcessEnvironment>
#include <QUuid>

#include <atomic>
#include <thread>

namespace {
// A name no user's running program has.
QString TestInstanceName() { return QStringLiteral("dvtest-") + QUuid::createUuid().toString(QUuid::Id128); }
}  // namespace

TEST(AppInstance, FirstCopyListensAndTakesCommandLines)
{
    AppTestApp();
    TInstanceMan first(TestInstanceName());
    ASSERT_EQ(first.Start({}), TInstanceMan::TStartResult::FirstCopy);
    EXPECT_TRUE(first.IsListening());

    QStringList received;
    first.SetCommandLineHandler([&received](const QString &line) { received << line; });
    // Starts at -2 to mean no answer yet; a command line that was taken is answered with 1.
    std::atomic<int> answer{-2};
    // The sender waits for its answer, which the first copy can only give while this thread's
    // event loop runs. On one thread the two would block each other.
    std::thread second([&] { answer = TInstanceMan::SendCommandLine(first.InstanceName(), QStringLiteral("a \"b c\"")); });
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 10000);
    // The line can arrive before the sender has its answer, so answer is read only after the join.
    second.join();
    EXPECT_EQ(answer.load(), 1);
    EXPECT_EQ(received.first(), QStringLiteral("a \"b c\""));
}

TEST(AppInstance, CommandLinesArrivingBeforeTheWindowIsReadyWaitForIt)
{
    AppTestApp();
    TInstanceMan first(TestInstanceName());
    ASSERT_EQ(first.Start({}), TInstanceMan::TStartResult::FirstCopy);
    std::atomic<int> answer{-2};
    std::thread second([&] { answer = TInstanceMan::SendCommandLine(first.InstanceName(), QStringLiteral("early")); });
    // The sender is told 1 although no handler is set yet: the line counts as taken and is kept.
    QTRY_COMPARE_WITH_TIMEOUT(answer.load(), 1, 10000);
    second.join();

    QStringList received;
    // Setting the handler delivers the kept line within this call; no event loop runs before the
    // check below.
    first.SetCommandLineHandler([&received](const QString &line) { received << line; });
    EXPECT_EQ(received, QStringList{QStringLiteral("early")});
}

TEST(AppInstance, SecondProgramHandsItsFileToTheRunningOneAndEndsWithZero)
{
    TMainEnv env;
    TInstanceMan first(TestInstanceName());
    ASSERT_EQ(first.Start({}), TInstanceMan::TStartResult::FirstCopy);
    env.Main->SetInstanceMan(&first);
    env.Main->FirstActivation();
    // Minimized, so that the check at the end shows the hand-over bringing the window back.
    env.Main->showMinimized();

    // Started in the files' folder with a relative name, as from a shell.
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Gives the new process the random name, so it finds this test's copy and not a program the
    // user has running.
    environment.insert(QStringLiteral("DELVORIN_INSTANCE"), first.InstanceName());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), env.Dir.filePath(QStringLiteral("config")));
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(env.Dir.path());
    second.start(QStringLiteral(DELVORIN_BINARY), {QStringLiteral("beta.001")});
    ASSERT_TRUE(second.waitForStarted(10000));

    // These waits run the event loop, which the first copy needs to answer the second.
    // QProcess::waitForFinished would block it. The file is looked up by its full path, although
    // the second copy was given only "beta.001" and its working folder.
    QTRY_VERIFY_WITH_TIMEOUT(env.Explorer().HasFile(env.FileB), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(env.Main->isMinimized());
    // The second copy made no settings of its own: it never started.
    EXPECT_FALSE(QFileInfo::exists(env.Dir.filePath(QStringLiteral("config"))));
}

TEST(AppInstance, CopyThatDeclinesTheCommandLineLetsTheNewOneStart)
{
    AppTestApp();
    const QString name = TestInstanceName();
    // A running copy on its own thread that answers every message with 0.
    std::atomic<bool> listening{false}, stop{false};
    // Start waits for an answer on the test's thread, so the declining copy needs a thread and an
    // event loop of its own. The server is created inside the lambda, so it belongs to that
    // thread.
    std::unique_ptr<QThread> running(QThread::create([&] {
        QLocalServer server;
        server.listen(name);
        QObject::connect(&server, &QLocalServer::newConnection, [&server] {
            while (QLocalSocket *socket = server.nextPendingConnection())
                QObject::connect(socket, &QLocalSocket::readyRead, [socket] {
                    socket->readAll();
                    QByteArray answer;
                    // The answer is a quint32 in QDataStream form, four bytes; 0 declines, where
                    // the tests above expect 1.
                    QDataStream(&answer, QIODevice::WriteOnly) << quint32(0);
                    socket->write(answer);
                    socket->flush();
                });
        });
        // Set only after listen, so that Start cannot look for the server before it is there.
        listening = true;
        QEventLoop loop;
        // Short turns instead of exec, so that a change of stop is noticed without a quit call
        // from the other thread.
        while (!stop)
            loop.processEvents(QEventLoop::WaitForMoreEvents, 20);
    }));
    running->start();
    while (!listening)
        std::this_thread::yield();
    TInstanceMan second(name);
    const TInstanceMan::TStartResult result = second.Start({QStringLiteral("x.001")});
    // The thread uses this function's locals by reference, so it is ended and waited for before
    // the result is checked.
    stop = true;
    running->wait();
    EXPECT_EQ(result, TInstanceMan::TStartResult::GoOn);
}

TEST(AppInstance, CommandLineSplitsOnWhiteSpaceAndQuotes)
{
    // A closing quote ends a parameter even with no space after it, so "c d"e gives two; the last
    // quote is never closed and f runs to the end of the line.
    EXPECT_EQ(SplitCommandLine(QStringLiteral("  a\tb\r\n\"c d\"e  \"f")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c d"), QStringLiteral("e"),
                           QStringLiteral("f")}));
    EXPECT_TRUE(SplitCommandLine(QStringLiteral(" \t\v\f ")).isEmpty());
    const QStringList parameters{QStringLiteral("/games/monkey 2/monkey2.001"), QStringLiteral("plain.000")};
    // Only the parameter with a space gets quotes, which is enough for the split below to give
    // back the same list.
    EXPECT_EQ(JoinCommandLine(parameters), QStringLiteral("\"/games/monkey 2/monkey2.001\" plain.000"));
    EXPECT_EQ(SplitCommandLine(JoinCommandLine(parameters)), parameters);
}

TEST(AppInstance, HandOverStaysWithinOneDisplaySession)
{
    // Scope is the expected name part for a session. For X11 the screen number is dropped, so :0.1
    // becomes :0, and unix:0 counts as the same local display; on Wayland the X display is
    // ignored. Slashes turn into underscores while dots stay.
    const struct {
        const char *Platform, *Display, *Wayland, *Scope;
    } cases[] = {
        {"xcb", ":0", "", "x11-:0"},
        {"xcb", ":0.1", "", "x11-:0"},  // another screen of the same display
        {"xcb", "unix:0", "", "x11-:0"},
        {"xcb", "localhost:10.0", "", "x11-localhost:10"},
        {"xcb", ":1", "", "x11-:1"},
        {"wayland", ":0", "wayland-1", "wayland-wayland-1"},
        {"offscreen", ":0", "", ""},  // no display: a copy of its own
        {"xcb", "", "", ""},
        {"xcb", "../h/x:0", "", "x11-.._h_x:0"},  // a name safe for a file
    };
    for (const auto &c : cases)
        EXPECT_EQ(DisplaySessionScope(QString::fromLatin1(c.Platform), QString::fromLatin1(c.Display),
                                      QString::fromLatin1(c.Wayland)),
                  QString::fromLatin1(c.Scope))
            << c.Platform << " " << c.Display;

    // Without a display the copy starts on its own and listens to no one.
    AppTestApp();
    TInstanceMan alone{QString()};
    EXPECT_EQ(alone.Start({QStringLiteral("x.001")}), TInstanceMan::TStartResult::FirstCopy);
    // Start returns FirstCopy here as well, so only IsListening tells this copy from one that
    // others can reach.
    EXPECT_FALSE(alone.IsListening());
}
