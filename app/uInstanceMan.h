#pragma once
// One running copy of the program per user and display session. The first
// copy listens on a local socket named after the instance; a later copy
// hands its command line to it and ends. A lock file serialises copies
// started at the same moment. Copies on other displays, and copies without
// a display, run on their own.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalServer;
class QLocalSocket;

// Identifies the hand-over message, the same in sender and receiver.
constexpr quint32 InstanceMessageID = 0x44564C35;  // "DVL5"

class TInstanceMan : public QObject {
    Q_OBJECT
public:
    enum class TStartResult {
        FirstCopy,    // no copy ran: this one now receives hand-overs
        HandedOver,   // the running copy took the command line: end this one
        GoOn,         // the running copy declined: start as a further copy
        Failed        // no answer or the lock could not be had: end this one
    };

    // The instance name: "Delvorin5", the user and the display session, or
    // DELVORIN_INSTANCE; empty without a display.
    static QString DefaultInstanceName();

    explicit TInstanceMan(const QString &instanceName = DefaultInstanceName(), QObject *parent = nullptr);
    ~TInstanceMan() override;

    // Becomes the first copy or hands the parameters over to the running one.
    // Without an instance name the copy is the first of its own.
    TStartResult Start(const QStringList &parameters, int waitMs = 5000);

    // The receiver of handed-over command lines. Command lines that arrive
    // before one is registered wait for it.
    void SetCommandLineHandler(std::function<void(const QString &)> handler);

    const QString &InstanceName() const { return name_; }
    bool IsListening() const;

    // Sends one command line to the running copy; the answer, or -1 when it
    // could not be delivered.
    static int SendCommandLine(const QString &instanceName, const QString &commandLine, int waitMs = 5000);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);
    void deliver(const QString &commandLine);
    QString lockFileName() const;

    QString name_;
    QLocalServer *server_ = nullptr;
    std::function<void(const QString &)> handler_;
    QStringList pending_;
};

// The display session a copy shows its windows in, as a part of a name:
// "x11-:0" for an X display (its screen number left out), "wayland-..." for
// a Wayland compositor; empty for a platform without a display (offscreen).
QString DisplaySessionScope(const QString &platform, const QString &x11Display, const QString &waylandDisplay);

// Parameters that name existing files become absolute paths, since the
// running copy may work in another folder.
QStringList AbsoluteFileParameters(const QStringList &parameters);
