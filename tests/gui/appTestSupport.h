#pragma once
// What the main window's tests share: the program's own application object
// on the offscreen platform, a main window with settings of its own, small
// game files in a scratch folder, and answering modal dialogs.
#include "datamodDelvorin.h"
#include "formExplorer.h"
#include "formMain.h"
#include "frameExplorer.h"
#include "uDVSys.h"
#include "uDelvorinApplication.h"
#include "uFileHandler.h"
#include "uPreferences.h"
#include "uQMRegistry.h"

#include "fixtureBuilders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

inline TDelvorinApplication &AppTestApp()
{
    static int argc = 1;
    static char name[] = "app_gui_tests";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's own globals made during the tests are gone by
    // the time static objects would be, and the application's end needs them.
    static auto *app = new TDelvorinApplication(argc, argv);
    ConfigureApplicationIdentity();
    return *app;
}

// Settings of a test: a settings file in the test's own folder.
inline std::unique_ptr<TQMRegistry> TestRegistry(const QTemporaryDir &dir)
{
    return std::make_unique<TQMRegistry>(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("registry.ini")), QSettings::IniFormat));
}

// Answers modal dialogs while it lives: each modal dialog that shows is
// offered to handle, which returns true when it dealt with it; after that
// the answer stops looking. Gives up after ten seconds, so that a dialog
// that never comes fails the test's checks, not the run.
class TModalAnswer {
public:
    explicit TModalAnswer(std::function<bool(QWidget *)> handle) : handle_(std::move(handle)), deadline_(10000)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    TModalAnswer(const TModalAnswer &) = delete;
    TModalAnswer &operator=(const TModalAnswer &) = delete;
    bool Answered() const { return answered_; }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && modal != last_) {
            last_ = modal;
            if (handle_(modal)) {
                answered_ = true;
                timer_.stop();
            }
        } else if (deadline_.hasExpired()) {
            timer_.stop();
        }
    }

    std::function<bool(QWidget *)> handle_;
    QDeadlineTimer deadline_;
    QTimer timer_;
    QWidget *last_ = nullptr;
    bool answered_ = false;
};

// Closes the next message box with the button and keeps its text.
inline std::unique_ptr<TModalAnswer> AnswerMessageBox(QString *text,
                                                      QMessageBox::StandardButton button = QMessageBox::Ok)
{
    return std::make_unique<TModalAnswer>([text, button](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return false;
        if (text)
            *text = box->text();
        if (QAbstractButton *b = box->button(button))
            b->click();
        else
            box->reject();
        return true;
    });
}

// Writes bytes to a file of the folder; returns its full path.
inline QString WriteGameFile(const QTemporaryDir &dir, const QString &name, const fixtures::Bytes &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

// A started main window with settings of its own and three game files.
struct TMainEnv {
    TMainEnv()
    {
        AppTestApp();
        FileA = WriteGameFile(Dir, QStringLiteral("alpha.001"), fixtures::ResourceFile());
        FileB = WriteGameFile(Dir, QStringLiteral("beta.001"), fixtures::ResourceFile());
        FileC = WriteGameFile(Dir, QStringLiteral("gamma.000"), fixtures::IndexFile());
        Main = std::make_unique<TfrmMain>();
        Main->SetStartupTipAllowed(false);
        Main->SetAnnotationFolder(Dir.filePath(QStringLiteral("Annot")));
        Main->StartSystem(TestRegistry(Dir));
        Main->show();
    }
    ~TMainEnv()
    {
        if (Main) {
            Main->close();
            Main.reset();
        }
    }
    TdmDelvorin &Commands() const { return Main->Commands(); }
    TframeExplorer &Explorer() const { return *Main->ExplorerFrame(); }
    TDVSys &System() const { return *Main->System(); }
    int OpenCount() const { return static_cast<int>(System().Files().FileNames().size()); }

    QTemporaryDir Dir;
    QString FileA, FileB, FileC;
    std::unique_ptr<TfrmMain> Main;
};
