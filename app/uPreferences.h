#pragma once
// The program's on/off settings and the recently-used list, kept in the
// current user's settings under "\Software\Quill Moor\Delvorin". Loaded when
// created, saved when the main window closes.
#include "uQMRegistry.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TMRUList;

// The keys of the settings.
namespace PrefKeys {
inline const QString Company = QStringLiteral("\\Software\\Quill Moor");
inline const QString Program = QStringLiteral("\\Software\\Quill Moor\\Delvorin");
inline const QString Settings = QStringLiteral("\\Software\\Quill Moor\\Delvorin\\Settings");
inline const QString MRUItems = QStringLiteral("\\Software\\Quill Moor\\Delvorin\\MRU Items");
inline const QString OldCompany = QStringLiteral("\\Software\\Quillmoor");
inline const QString OldProgram = QStringLiteral("\\Software\\Quillmoor\\Delvorin");
inline const QString OldMRUItems = QStringLiteral("\\Software\\Quillmoor\\Delvorin\\MRU Items");
inline const QString OldSettings = QStringLiteral("\\Software\\Quillmoor\\Delvorin\\Settings");
inline const QString OldLayout = QStringLiteral("\\Software\\Quillmoor\\Delvorin\\Layout");
}  // namespace PrefKeys

extern const char *const OldKeyMovedMessage;

class TPreferences {
public:
    // Opens the settings (the user's own unless a registry is given), moves
    // the old key's settings when only the old key exists, then loads.
    TPreferences(TMRUList &recentFiles, QWidget *mainWindow, std::unique_ptr<TQMRegistry> registry = nullptr);

    void Load();
    void Save();

    bool TestBigChildren = false;
    bool ShowTip = true;
    bool ShowSplash = true;
    bool MultiBlocks = true;
    bool MultiFiles = true;
    bool ExplorerFullPath = true;

    TQMRegistry &Registry() { return *registry_; }

private:
    void moveOldKey();

    TMRUList &recentFiles_;
    QWidget *mainWindow_;
    std::unique_ptr<TQMRegistry> registry_;
};

// Whether the start-up shows the splash: always on the first start (no
// settings key yet), otherwise as the "ShowSplash" setting says.
bool ShouldShowSplash(TQMRegistry &registry);
