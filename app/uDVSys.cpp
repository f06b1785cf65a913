/*
 * Owns the program's subsystems and controls the order in which they come and go. Start builds
 * them one after another, each from those already there, with the logger first and the decoders
 * last; the destructor takes them down so that users go before what they use. The constructor
 * registers the object for DVSysPtr and DVSys, so it can be reached before Start has filled in the
 * subsystems. Errors reported through the exception shower pass a filter that writes the program's
 * own kind to the log.
 */
#include "uDVSys.h"

#include "formSplash.h"
#include "uAnalyzer.h"
#include "uAnnotations.h"
#include "uBookmarker.h"
#include "uBlockNames.h"
#include "uDecoderTable.h"
#include "uErrors.h"
#include "uExceptionShower.h"
#include "uFileHandler.h"
#include "uInformer.h"

#include "uPreferences.h"
#include "uQMRegistry.h"
#include "uViewerTable.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include <system_error>

namespace {
TDVSys *theSystem = nullptr;

QString WithSeparator(const QString &folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }
}  // namespace

TDVSys *DVSysPtr() { return theSystem; }

// For callers that cannot do without the system: it throws where DVSysPtr would return null.
TDVSys &DVSys()
{
    if (!theSystem)
        throw EDelvorinError("The system object is not running");
    return *theSystem;
}

// The folders are made here so that they are in place before Start. mkpath succeeds quietly when a
// folder already exists.
TDVSys::TDVSys(TStatus &status) : status_(status)
{
    theSystem = this;
    const QDir data(DataPath());
    data.mkpath(QStringLiteral("Bookmarks"));
    data.mkpath(QStringLiteral("Annot"));
}

TDVSys::~TDVSys()
{
    // The viewer registry first: its windows' panes give back what they
    // hold of the decoders. The decoders follow.
    viewers_.reset();
    // The decoders were given references to the file handler, the analyzer and the logger, so they
    // must go before all three.
    decoders_.reset();
    preferences_.reset();
    // The informer takes the script editor window with it.
    informer_.reset();
    // Built on the file handler and the logger, both of which are still alive here.
    analyzer_.reset();
    bookmarker_.reset();
    // Notes that could not be written yet get a last try.
    annotations_.reset();
    // The windows that listen for closing files may be gone already.
    if (files_)
        files_->OnCloseFile = nullptr;
    files_.reset();
    // Exceptions of the final shutdown get the full report.
    TQMExceptionShower::Instance().SetPreFilter(nullptr);
    TQMExceptionShower::Instance().ClearPlainClasses();
    // The pre-filter logs through this pointer, so the logger may go only after the filter has
    // been removed.
    logger_.reset();
    // Clears the global pointer only if it still names this object; a system constructed later
    // stays registered.
    if (theSystem == this)
        theSystem = nullptr;
}

TViewerMan &TDVSys::Viewers() { return viewers_->Manager(); }

QString TDVSys::AppPath() { return WithSeparator(QCoreApplication::applicationDirPath()); }

// Prefers the program's own folder when it is writable, otherwise the user's application data
// folder, which is created if needed. Either way the result ends in a slash, so names can be
// appended directly.
QString TDVSys::DataPath()
{
    const QString app = AppPath();
    if (QFileInfo(app).isWritable())
        return app;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(user);
    return WithSeparator(user);
}

void TDVSys::ShowError(const QString &text)
{
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

void TDVSys::hookErrorReport()
{
    // Rethrowing is the way to learn the type behind an exception_ptr. An EDelvorinError, or a
    // class derived from it, is logged and marked as handled; for anything else the flag stays as
    // it was.
    TQMExceptionShower &shower = TQMExceptionShower::Instance();
    shower.SetPreFilter([this](QObject *, const std::exception_ptr &exception, bool &handled) {
        try {
            std::rethrow_exception(exception);
        } catch (const EDelvorinError &e) {
            logger_->Error(e.what());
            handled = true;
        } catch (...) {
        }
    });
    // Emptied first, so that exactly the two classes below are registered afterwards.
    shower.ClearPlainClasses();
    shower.AddPlainClass<EFCreateError>();
    shower.AddPlainClass<std::system_error>();
}

// The wiring is taken by value because the registry is moved out of it. RecentFiles is
// dereferenced unchecked and must be set, while SubsystemReady, LogOutput and BookmarksMenu may be
// left empty.
void TDVSys::Start(TDVSysWiring wiring)
{
    auto ready = [&wiring](const char *step) {
        if (wiring.SubsystemReady)
            wiring.SubsystemReady(step);
    };

    // The logger must exist before the error hook, whose filter uses it, and before the subsystems
    // that keep a reference to it.
    logger_ = std::make_unique<TLogger>();
    if (wiring.LogOutput)
        logger_->SetSink(wiring.LogOutput);
    hookErrorReport();

    ShowSplashProgress(QString::fromLatin1(StartSteps::Settings));
    preferences_ = std::make_unique<TPreferences>(*wiring.RecentFiles, wiring.MainWindow, std::move(wiring.Registry));
    ready(StartSteps::Settings);

    ShowSplashProgress(QString::fromLatin1(StartSteps::FileServices));
    files_ = std::make_unique<TSCUMMFileHandler>();
    files_->OnCloseFile = wiring.OnCloseFile;
    // An empty folder in the wiring selects the default one.
    const QString notesFolder = wiring.AnnotationFolder.isEmpty() ? AnnotationFolder() : wiring.AnnotationFolder;
    annotations_ = std::make_unique<TAnnotationStore>(notesFolder.toStdString(), *logger_);
    ready(StartSteps::FileServices);

    ShowSplashProgress(QString::fromLatin1(StartSteps::Informer));
    informer_ = std::make_unique<TInformer>(
        *files_, *logger_, PrepareScriptFile(DataPath().toStdString(), AppPath().toStdString(), *logger_));
    ready(StartSteps::Informer);

    ShowSplashProgress(QString::fromLatin1(StartSteps::Analyzer));
    analyzer_ = std::make_unique<TAnalyzer>(*files_, *logger_);
    ready(StartSteps::Analyzer);

    ShowSplashProgress(QString::fromLatin1(StartSteps::Bookmarker));
    // Without a menu there is no bookmarker and bookmarker_ stays null, yet the step is still
    // reported as ready.
    if (wiring.BookmarksMenu) {
        bookmarker_ = std::make_unique<TBookMarker>(wiring.BookmarksMenu, wiring.MainWindow);
        bookmarker_->SetFolder(BookmarkFolder());
        bookmarker_->SetExtension(QStringLiteral(".dvm"));
        bookmarker_->OnJump = wiring.OnBookmarkJump;
        bookmarker_->OnAdd = wiring.OnBookmarkAdd;
        bookmarker_->OnMenuOpening = wiring.OnBookmarksMenuOpening;
        bookmarker_->RebuildMenu();
    }
    ready(StartSteps::Bookmarker);

    ShowSplashProgress(QString::fromLatin1(StartSteps::ViewerManager));
    TViewerEnvironment viewerEnvironment;
    viewerEnvironment.Log = logger_.get();
    // Reads the setting at each call rather than copying it, so a later change takes effect
    // without rebuilding the viewers.
    viewerEnvironment.MultipleBlocks = [this] { return preferences_->MultiBlocks; };
    viewerEnvironment.DialogParent = wiring.MainWindow;
    viewerEnvironment.Files = files_.get();
    viewerEnvironment.ReportDone = wiring.ShowMessage;
    viewerEnvironment.Identify = [this](const QString &fileName, const TBlock &block) {
        return IdentifyBlock(*files_, fileName.toStdString(), block, *logger_);
    };
    viewers_ = std::make_unique<TViewerSet>(viewerEnvironment);
    ready(StartSteps::ViewerManager);

    ShowSplashProgress(QString::fromLatin1(StartSteps::DecoderManager));
    // The decoders are made after the viewers, so the viewer manager gets its pointer to them
    // afterwards. The destructor drops the viewers first, which keeps that pointer valid for as
    // long as they live.
    decoders_ = std::make_unique<TDecoderSet>(TDecoderContext{*files_, *analyzer_, *logger_, &status_});
    viewers_->Manager().SetDecoders(&decoders_->Manager());
    ready(StartSteps::DecoderManager);

    // These last steps only change the splash text; SubsystemReady is not called for them.
    ShowSplashProgress(QString::fromLatin1(StartSteps::PluginManager));
    ShowSplashProgress(QString::fromLatin1(StartSteps::Plugins));
    ShowSplashProgress(QString::fromLatin1(StartSteps::Loaded));
    Idle();
    // Set at the very end, so an exception in an earlier step leaves the flag unset.
    started_ = true;
}
