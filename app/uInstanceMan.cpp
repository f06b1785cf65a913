/*
 * Lets copies of the program in one session find each other through a local socket. Start takes
 * the lock file and probes the socket; it then either sends its command line with SendCommandLine
 * or begins to listen. In the listening copy, onReadyRead waits for a whole message, answers 1 or
 * 0 and passes the text to deliver, which calls the handler or keeps the text until
 * SetCommandLineHandler supplies one.
 */
#include "uInstanceMan.h"

#include "uCommandLine.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

namespace {
// A message: identifier, byte count, the command line's UTF-8 bytes.
constexpr int HeaderSize = 8;
// Guards against a stray peer announcing a huge message.
constexpr quint32 MaxCommandLineBytes = 1 << 20;

// The size counts UTF-8 bytes, not characters: "é.dat" has 5 characters but 6 bytes, so the
// message is 8 + 6 = 14 bytes long. The text is appended raw because the stream would put a length
// of its own before it.
QByteArray EncodeMessage(const QString &commandLine)
{
    const QByteArray text = commandLine.toUtf8();
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << InstanceMessageID << quint32(text.size());
    message.append(text);
    return message;
}
}  // namespace

QString DisplaySessionScope(const QString &platform, const QString &x11Display, const QString &waylandDisplay)
{
    QString scope;
    if (platform == u"xcb" && !x11Display.isEmpty()) {
        // ":0.1" is screen 1 of display ":0": the same session.
        QString display = x11Display;
        // Leaves the colon in place: "unix:0" becomes ":0" and so shares the scope of that
        // display.
        if (display.startsWith(u"unix:"))
            display.remove(0, 4);
        // Looking for the dot after the last colon spares dots in a host name: "host.lan:0.1"
        // becomes "host.lan:0".
        const qsizetype colon = display.lastIndexOf(u':');
        const qsizetype dot = display.indexOf(u'.', colon);
        if (colon >= 0 && dot > colon)
            display.truncate(dot);
        scope = QStringLiteral("x11-") + display;
    } else if (platform == u"wayland" && !waylandDisplay.isEmpty()) {
        // The display may be given as a path; "/run/w-0" ends up as "wayland-_run_w-0" after the
        // loop below.
        scope = QStringLiteral("wayland-") + waylandDisplay;
    }
    // The scope becomes part of a socket's file name.
    for (QChar &c : scope)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'.' && c != u':')
            c = u'_';
    return scope;
}

QString TInstanceMan::DefaultInstanceName()
{
    const QByteArray fromEnvironment = qgetenv("DELVORIN_INSTANCE");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
    const QString scope =
        DisplaySessionScope(QGuiApplication::platformName(), QString::fromLocal8Bit(qgetenv("DISPLAY")),
                            QString::fromLocal8Bit(qgetenv("WAYLAND_DISPLAY")));
    // An empty name makes Start return FirstCopy with neither lock nor socket.
    if (scope.isEmpty())
        return QString();
    return QStringLiteral("Delvorin5-%1-%2").arg(getuid()).arg(scope);
}

TInstanceMan::TInstanceMan(const QString &instanceName, QObject *parent) : QObject(parent), name_(instanceName) {}

TInstanceMan::~TInstanceMan()
{
    if (server_)
        server_->close();
}

QString TInstanceMan::lockFileName() const
{
    return QDir(QDir::tempPath()).filePath(name_ + QStringLiteral(".lock"));
}

bool TInstanceMan::IsListening() const { return server_ && server_->isListening(); }

TInstanceMan::TStartResult TInstanceMan::Start(const QStringList &parameters, int waitMs)
{
    if (name_.isEmpty())
        return TStartResult::FirstCopy;
    // Held until Start returns, so a copy started at the same moment probes only after this one
    // listens. Without it both could find no listener, and each would remove the other's socket.
    QLockFile lock(lockFileName());
    if (!lock.tryLock(waitMs))
        return TStartResult::Failed;

    QLocalSocket probe;
    probe.connectToServer(name_);
    const bool running = probe.waitForConnected(1000);
    // The probe carries no data; SendCommandLine opens a connection of its own.
    probe.abort();
    if (running) {
        const int answer = SendCommandLine(name_, JoinCommandLine(AbsoluteFileParameters(parameters)), waitMs);
        lock.unlock();
        return answer == 0 ? TStartResult::GoOn : answer < 0 ? TStartResult::Failed : TStartResult::HandedOver;
    }

    // No copy answers: a socket left by a copy that died is in the way.
    QLocalServer::removeServer(name_);
    server_ = new QLocalServer(this);
    // Lets only the same user connect; it has to be set before listen to take effect.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &TInstanceMan::onNewConnection);
    if (!server_->listen(name_)) {
        qWarning("Delvorin: cannot receive command lines of further copies: %s",
                 qPrintable(server_->errorString()));
        // The program still runs as the first copy, just without receiving hand-overs, and
        // IsListening tells so.
        delete server_;
        server_ = nullptr;
    }
    return TStartResult::FirstCopy;
}

int TInstanceMan::SendCommandLine(const QString &instanceName, const QString &commandLine, int waitMs)
{
    QLocalSocket socket;
    socket.connectToServer(instanceName);
    // The time limit applies to each wait by itself, so the whole exchange can take longer than
    // waitMs.
    if (!socket.waitForConnected(waitMs))
        return -1;
    socket.write(EncodeMessage(commandLine));
    if (!socket.waitForBytesWritten(waitMs))
        return -1;
    // The answer is one 32-bit number and may arrive in pieces.
    while (socket.bytesAvailable() < 4)
        if (!socket.waitForReadyRead(waitMs))
            return -1;
    QDataStream in(&socket);
    quint32 answer = 0;
    in >> answer;
    socket.disconnectFromServer();
    return static_cast<int>(answer);
}

void TInstanceMan::onNewConnection()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // Data that came before the connection to readyRead was made may raise no further signal.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void TInstanceMan::onReadyRead(QLocalSocket *socket)
{
    if (socket->bytesAvailable() < HeaderSize)
        return;
    // Peeking leaves the header in the buffer, so an incomplete message is looked at afresh when
    // more bytes arrive. With a size of 6, nothing is taken out until 14 bytes are there.
    QByteArray header = socket->peek(HeaderSize);
    QDataStream in(header);
    quint32 id = 0, size = 0;
    in >> id >> size;
    auto answer = [socket](quint32 value) {
        QByteArray reply;
        QDataStream out(&reply, QIODevice::WriteOnly);
        out << value;
        socket->write(reply);
        socket->flush();
    };
    if (id != InstanceMessageID || size > MaxCommandLineBytes) {
        // Not ours: answered with 0 so that the sender starts on its own.
        answer(0);
        socket->disconnectFromServer();
        return;
    }
    if (socket->bytesAvailable() < HeaderSize + qint64(size))
        return;
    socket->read(HeaderSize);
    const QString commandLine = QString::fromUtf8(socket->read(size));
    // Answered before delivery, so that the sender does not wait while the handler works.
    answer(1);
    deliver(commandLine);
}

void TInstanceMan::deliver(const QString &commandLine)
{
    if (handler_)
        handler_(commandLine);
    else
        pending_.append(commandLine);
}

void TInstanceMan::SetCommandLineHandler(std::function<void(const QString &)> handler)
{
    handler_ = std::move(handler);
    if (!handler_)
        return;
    // The list is emptied before the handler runs, so setting a handler again from within it
    // delivers nothing twice. Texts go out in order of arrival.
    const QStringList waiting = std::exchange(pending_, {});
    for (const QString &commandLine : waiting)
        handler_(commandLine);
}

QStringList AbsoluteFileParameters(const QStringList &parameters)
{
    QStringList result;
    for (const QString &p : parameters) {
        const QFileInfo info(p);
        // Anything that names no existing file, such as a switch, passes unchanged. Paths resolve
        // against this copy's working folder, so this must happen before sending.
        result.append(info.exists() ? info.absoluteFilePath() : p);
    }
    return result;
}
