// Delvorin: explorer of the resource files of classic adventure games.
#include "formMain.h"
#include "uFormatQt.h"
#include "formSplash.h"
#include "uDelvorinApplication.h"
#include "uInstanceMan.h"
#include "uPreferences.h"
#include "uQMRegistry.h"
#include "uVersion.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {
// Window positions and the snapping of tool windows need the X11 protocol;
// under Wayland the program runs through XWayland.
void PreferXWayland()
{
    // Qt picks its platform plugin while the application object is constructed, so main() calls
    // this first. A QT_QPA_PLATFORM already set by the user wins.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}
}  // namespace

int main(int argc, char **argv)
{
    PreferXWayland();
    TDelvorinApplication app(argc, argv);
    ConfigureApplicationIdentity();
    QCoreApplication::setApplicationVersion(GetVersionText(false));
    const QStringList parameters = QCoreApplication::arguments().mid(1);

    TInstanceMan instances;
    // Settled before any window exists, so a copy that hands its parameters over exits without
    // showing anything.
    switch (instances.Start(parameters)) {
    case TInstanceMan::TStartResult::HandedOver:
        return EXIT_SUCCESS;
    case TInstanceMan::TStartResult::Failed:
        std::fprintf(stderr, "Delvorin: the running copy did not answer.\n");
        return EXIT_FAILURE;
    case TInstanceMan::TStartResult::FirstCopy:
    case TInstanceMan::TStartResult::GoOn:
        break;
    }

    TfrmSplash *splash = nullptr;
    {
        TQMRegistry registry;
        if (ShouldShowSplash(registry)) {
            splash = new TfrmSplash(FormatText("Version %s", {Arg(GetVersionText(false))}));
            splash->show();
            splash->repaint();
            // The event loop is not running until app.exec(), so pending events are processed here
            // to get the splash on screen before the slow part of start-up.
            QCoreApplication::processEvents();
        }
    }

    // Declared after instances and therefore destroyed before it, which keeps the pointer passed
    // below valid for the window's whole life.
    TfrmMain mainWindow;
    mainWindow.SetInstanceMan(&instances);
    mainWindow.SetOwnParameters(parameters);
    mainWindow.StartSystem();
    mainWindow.show();

    // Both ways run FirstActivation() from the event loop, after show(): one second later when
    // there is a splash, otherwise as soon as the loop starts.
    if (splash)
        splash->CloseLater(1000, [&mainWindow] { mainWindow.FirstActivation(); });
    else
        QTimer::singleShot(0, &mainWindow, &TfrmMain::FirstActivation);
    return app.exec();
}
