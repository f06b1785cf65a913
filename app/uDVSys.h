#pragma once
// The system object: owns every long-lived object of the program and
// creates them in a fixed order, so that each may rely on those before it.
// The window layer reaches it through DVSys(); the layers below the windows
// are handed the objects they need instead.
#include "uStatus.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>

class QMenu;
class QWidget;
class TBookMarker;
class TDecoderSet;
class TAnalyzer;
class TAnnotationStore;
class TInformer;
class TLogger;
class TMRUList;
class TPreferences;
class TQMRegistry;
class TSCUMMFileHandler;
class TViewerMan;
class TViewerSet;
enum class TLogLevel;

// What the windows hand the system object when it starts.
struct TDVSysWiring {
    // The log window's output.
    std::function<void(TLogLevel, const std::string &)> LogOutput;
    // Called by the file registry before a file is closed.
    std::function<void(TSCUMMFileHandler &, const std::string &)> OnCloseFile;
    // The recently-used list that the preferences load and save.
    TMRUList *RecentFiles = nullptr;
    // Parent of the preferences' message box.
    QWidget *MainWindow = nullptr;
    // The settings storage; the user's own when none is given.
    std::unique_ptr<TQMRegistry> Registry;
    // The "&Bookmarks" menu that the bookmarker fills, and what its entries
    // do: jump to a bookmark file, write one, and the menu opening.
    QMenu *BookmarksMenu = nullptr;
    std::function<void(const QString &bookmarkFile)> OnBookmarkJump;
    std::function<void(const QString &bookmarkFile)> OnBookmarkAdd;
    std::function<void()> OnBookmarksMenuOpening;
    // Puts a message into the status line (a finished save says so).
    std::function<void(const QString &message)> ShowMessage;
    // The folder of the user's notes; the data folder's "Annot" when empty.
    QString AnnotationFolder;
    // Called after each subsystem is created, for windows that join it.
    std::function<void(const char *step)> SubsystemReady;
};

class TDVSys {
public:
    // The status line, progress bar and busy cursor are the given object's.
    explicit TDVSys(TStatus &status);
    ~TDVSys();
    TDVSys(const TDVSys &) = delete;
    TDVSys &operator=(const TDVSys &) = delete;

    void Start(TDVSysWiring wiring);
    bool Started() const { return started_; }

    TLogger &Log() { return *logger_; }
    TPreferences &Prefs() { return *preferences_; }
    TSCUMMFileHandler &Files() { return *files_; }
    // The user's notes on blocks.
    TAnnotationStore &Annotations() { return *annotations_; }
    TAnalyzer &Analyzer() { return *analyzer_; }
    // The focused block and the specification script manager.
    TInformer &Informer() { return *informer_; }
    // The viewer registry: viewer windows and savers by decoder kind.
    TViewerMan &Viewers();
    // One instance of every decoder, registered by block type.
    TDecoderSet &Decoders() { return *decoders_; }
    // Null when started without a bookmarks menu.
    TBookMarker *Bookmarker() { return bookmarker_.get(); }
    TStatus &Status() { return status_; }

    // Folder of the executable, with a trailing separator.
    static QString AppPath();
    // Folder of the program's own files (bookmarks, annotations, the script
    // file): the executable's folder when writable, else the user's data
    // folder; with a trailing separator.
    static QString DataPath();
    QString BookmarkFolder() const { return DataPath() + QStringLiteral("Bookmarks"); }
    static QString AnnotationFolder() { return DataPath() + QStringLiteral("Annot"); }

    void ShowStatus(const QString &text) { status_.ShowStatus(text.toStdString()); }
    void Idle() { status_.Idle(); }
    void SetProgress(int position) { status_.SetProgress(position); }
    void SetProgressMax(int maximum) { status_.SetProgressMax(maximum); }
    // An error box with one OK button.
    void ShowError(const QString &text);
    // Unique numbers for component names: 0, 1, 2, ...
    int NextID() { return nextID_++; }

private:
    void hookErrorReport();

    TStatus &status_;
    bool started_ = false;
    int nextID_ = 0;
    std::unique_ptr<TLogger> logger_;
    std::unique_ptr<TPreferences> preferences_;
    std::unique_ptr<TSCUMMFileHandler> files_;
    std::unique_ptr<TAnnotationStore> annotations_;
    std::unique_ptr<TInformer> informer_;
    std::unique_ptr<TAnalyzer> analyzer_;
    std::unique_ptr<TBookMarker> bookmarker_;
    std::unique_ptr<TViewerSet> viewers_;
    std::unique_ptr<TDecoderSet> decoders_;
};

// The system object of the running program (window layer only); null
// before it is created.
TDVSys *DVSysPtr();
TDVSys &DVSys();

// The start-up steps as the splash window shows them.
namespace StartSteps {
constexpr const char *Settings = "Loading Settings...";
constexpr const char *FileServices = "Initializing File Services...";
constexpr const char *Informer = "Initializing Informer...";
constexpr const char *Analyzer = "Initializing Analyzer...";
constexpr const char *Bookmarker = "Initializing Bookmarker...";
constexpr const char *ViewerManager = "Initializing ViewerManager...";
constexpr const char *DecoderManager = "Initializing DecoderManager...";
constexpr const char *PluginManager = "Initializing PluginManager...";
constexpr const char *Plugins = "Loading Plugins";
constexpr const char *Loaded = "Delvorin loaded. Have a nice day!";
}  // namespace StartSteps
