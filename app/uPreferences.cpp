/*
 * Loads and saves the on/off settings and the recent names through one TQMRegistry. The
 * constructor moves the old key before it calls Load, because Load writes missing defaults under
 * the new key, and the move runs only while that key is absent. Load and Save walk the same
 * Settings table, so a row added there is both read and written.
 */
#include "uPreferences.h"

#include "uMRUList.h"

#include <QMessageBox>

const char *const OldKeyMovedMessage =
    "Old Registry key 'Quillmoor' has been found on your system (this is where Delvorin keeps its settings). Due "
    "to compatibility issues with other Quill Moor products, the contents of this key will now be moved to 'Quill "
    "Moor'.";

namespace {
// Ties a stored name to a member pointer, so one loop reaches each field through this->*s.Field.
struct TSetting {
    const char *Name;
    bool TPreferences::*Field;
    bool Default;
};

// In the order they are read and written.
const TSetting Settings[] = {
    {"TestBigChildren", &TPreferences::TestBigChildren, false},
    {"ShowTip", &TPreferences::ShowTip, true},
    {"ShowSplash", &TPreferences::ShowSplash, true},
    {"MultiBlocks", &TPreferences::MultiBlocks, true},
    {"MultiFiles", &TPreferences::MultiFiles, true},
    {"ExplorerFullPath", &TPreferences::ExplorerFullPath, true},
};
}  // namespace

TPreferences::TPreferences(TMRUList &recentFiles, QWidget *mainWindow, std::unique_ptr<TQMRegistry> registry)
    : recentFiles_(recentFiles), mainWindow_(mainWindow),
      registry_(registry ? std::move(registry) : std::make_unique<TQMRegistry>())
{
    // An existing new key wins: the old settings then stay untouched and no message appears.
    if (registry_->KeyExists(PrefKeys::OldCompany) && !registry_->KeyExists(PrefKeys::Program))
        moveOldKey();
    Load();
}

void TPreferences::moveOldKey()
{
    QMessageBox::information(mainWindow_, QStringLiteral("Delvorin"), QString::fromLatin1(OldKeyMovedMessage),
                             QMessageBox::Ok);
    TQMRegistry &r = *registry_;
    r.MoveKey(PrefKeys::OldCompany, PrefKeys::Company, false);
    r.MoveKey(PrefKeys::OldProgram, PrefKeys::Program, false);
    r.MoveKey(PrefKeys::OldMRUItems, PrefKeys::MRUItems, false);
    r.MoveKey(PrefKeys::OldSettings, PrefKeys::Settings, false);
    // Deleting starts only after the last copy, since each MoveKey reads from the old keys.
    r.DeleteKey(PrefKeys::OldSettings);
    r.DeleteKey(PrefKeys::OldMRUItems);
    r.DeleteKey(PrefKeys::OldLayout);
    r.DeleteKey(PrefKeys::OldProgram);
    r.DeleteKey(PrefKeys::OldCompany);
    r.Flush();
}

void TPreferences::Load()
{
    TQMRegistry &r = *registry_;
    recentFiles_.Clear();
    r.OpenKey(PrefKeys::MRUItems, true);
    // "F0" is the oldest name: adding each to the top leaves the newest there.
    for (int n = 0; r.ValueExists(QStringLiteral("F%1").arg(n)); ++n) {
        // An empty name is skipped but does not end the loop; the first missing number does.
        const QString name = r.ReadStringDef(QStringLiteral("F%1").arg(n), QString());
        if (!name.isEmpty())
            recentFiles_.AddToTop(name);
    }
    r.OpenKey(PrefKeys::Settings, true);
    for (const TSetting &s : Settings)
        this->*s.Field = r.ReadBoolDef(QString::fromLatin1(s.Name), s.Default);
    // Reading may have written defaults, so loading has changes to store too.
    r.Flush();
}

void TPreferences::Save()
{
    TQMRegistry &r = *registry_;
    // Names of an earlier, longer list would be read back as well.
    r.DeleteKey(PrefKeys::MRUItems);
    r.OpenKey(PrefKeys::MRUItems, true);
    const QStringList &items = recentFiles_.Items();
    const int count = static_cast<int>(items.size());
    // Numbers run backwards to suit Load: with items c, b, a the count is 3, so c becomes F2 and a
    // becomes F0.
    for (int i = 0; i < count; ++i)
        r.WriteString(QStringLiteral("F%1").arg(count - 1 - i), items[i]);
    r.OpenKey(PrefKeys::Settings, true);
    for (const TSetting &s : Settings)
        r.WriteBool(QString::fromLatin1(s.Name), this->*s.Field);
    r.Flush();
}

bool ShouldShowSplash(TQMRegistry &registry)
{
    if (!registry.KeyExists(PrefKeys::Settings))
        return true;
    // Settings stays the current key of the caller's registry afterwards.
    registry.OpenKey(PrefKeys::Settings, false);
    const bool show = registry.ReadBoolDef(QStringLiteral("ShowSplash"), true);
    registry.Flush();
    return show;
}
