// Settings and the recently-used list in the user's settings storage, the
// one-time move from the old key, and the options dialog.
#include "appTestSupport.h"

#include "compCollPanel.h"
#include "formOptions.h"
#include "uMRUList.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>

namespace {
// Runs TPreferences against a settings file in a temporary folder, so that a test can plant values
// before a start and read the stored ones after it. Create stands for a program start: it moves an
// old key if there is one, fills in missing or unreadable settings and loads the recent list into
// Recent. Changed fields reach the file with Save. Raw opens the same file directly, past
// TPreferences. Where a test plants values, the QSettings sits in a block of its own, because its
// destructor writes the file before Create reads it.
struct TPrefsEnv {
    TPrefsEnv() { AppTestApp(); }
    // QSettings can be neither copied nor moved. Returning the temporary works because C++17
    // builds it directly in the caller's variable; returning a named local would not compile.
    QSettings Raw() const { return QSettings(Dir.filePath(QStringLiteral("registry.ini")), QSettings::IniFormat); }
    // The result works on this object's Recent, so it must not outlive the environment. The tests
    // declare it after env, which destroys it first.
    std::unique_ptr<TPreferences> Create() { return std::make_unique<TPreferences>(Recent, nullptr, TestRegistry(Dir)); }

    QTemporaryDir Dir;
    TMRUList Recent;
};

// Together with the count of six keys in the first test, these names pin down the exact set of
// stored settings.
const char *const SettingNames[] = {"TestBigChildren", "ShowTip", "ShowSplash", "MultiBlocks", "MultiFiles",
                                    "ExplorerFullPath"};
}  // namespace

TEST(AppPreferences, FirstStartWritesTheSixDefaults)
{
    TPrefsEnv env;
    auto prefs = env.Create();
    EXPECT_FALSE(prefs->TestBigChildren);
    EXPECT_TRUE(prefs->ShowTip && prefs->ShowSplash && prefs->MultiBlocks && prefs->MultiFiles &&
                prefs->ExplorerFullPath);
    QSettings raw = env.Raw();
    // Inside the group, childKeys() and value() take names relative to it.
    raw.beginGroup(QStringLiteral("Software/Quill Moor/Delvorin/Settings"));
    EXPECT_EQ(raw.childKeys().size(), 6);
    for (const char *name : SettingNames)
        EXPECT_TRUE(raw.contains(QString::fromLatin1(name))) << name;
    EXPECT_EQ(raw.value(QStringLiteral("TestBigChildren")).toBool(), false);
    EXPECT_EQ(raw.value(QStringLiteral("ShowTip")).toBool(), true);
}

TEST(AppPreferences, SettingsAndThreeRecentFilesSurviveSaveAndLoad)
{
    TPrefsEnv env;
    {
        auto prefs = env.Create();
        prefs->TestBigChildren = true;
        prefs->ShowSplash = false;
        prefs->MultiFiles = false;
        env.Recent.AddToTop(QStringLiteral("/g/one.001"));
        env.Recent.AddToTop(QStringLiteral("/g/two.001"));
        env.Recent.AddToTop(QStringLiteral("/g/three.001"));
        // Stores the settings and the recent list in one go.
        prefs->Save();
    }
    // Emptied so that the names seen below can only have come from the file.
    env.Recent.Clear();
    auto again = env.Create();
    EXPECT_TRUE(again->TestBigChildren);
    EXPECT_FALSE(again->ShowSplash);
    EXPECT_FALSE(again->MultiFiles);
    EXPECT_TRUE(again->ShowTip);
    EXPECT_EQ(env.Recent.Items(), (QStringList{QStringLiteral("/g/three.001"), QStringLiteral("/g/two.001"),
                                               QStringLiteral("/g/one.001")}));
    // The newest name is stored last: "F0" is the oldest.
    QSettings raw = env.Raw();
    EXPECT_EQ(raw.value(QStringLiteral("Software/Quill Moor/Delvorin/MRU Items/F0")).toString(),
              QStringLiteral("/g/one.001"));
    EXPECT_EQ(raw.value(QStringLiteral("Software/Quill Moor/Delvorin/MRU Items/F2")).toString(),
              QStringLiteral("/g/three.001"));
}

TEST(AppPreferences, ShorterRecentListLeavesNoOldNamesBehind)
{
    TPrefsEnv env;
    auto prefs = env.Create();
    for (const char *name : {"/g/a.001", "/g/b.001", "/g/c.001"})
        env.Recent.AddToTop(QString::fromLatin1(name));
    // Stores a, b and c as F0, F1 and F2, the oldest first.
    prefs->Save();
    env.Recent.Remove(QStringLiteral("/g/a.001"));  // opened again
    env.Recent.Remove(QStringLiteral("/g/c.001"));
    // Only b is left and becomes F0. If the second save left the old F1 and F2 in place, Load
    // would bring back names that had been removed.
    prefs->Save();
    prefs->Load();
    EXPECT_EQ(env.Recent.Items(), QStringList{QStringLiteral("/g/b.001")});
}

TEST(AppPreferences, UnreadableValueIsReplacedByItsDefault)
{
    TPrefsEnv env;
    {
        QSettings raw = env.Raw();
        // "perhaps" is neither true nor false, so ShowTip falls back to its default of true. The
        // readable "false" beside it must be kept, which shows that one bad value does not reset
        // the others.
        raw.setValue(QStringLiteral("Software/Quill Moor/Delvorin/Settings/ShowTip"), QStringLiteral("perhaps"));
        raw.setValue(QStringLiteral("Software/Quill Moor/Delvorin/Settings/MultiFiles"), QStringLiteral("false"));
    }
    auto prefs = env.Create();
    EXPECT_TRUE(prefs->ShowTip);
    EXPECT_FALSE(prefs->MultiFiles);
    EXPECT_EQ(env.Raw().value(QStringLiteral("Software/Quill Moor/Delvorin/Settings/ShowTip")).toBool(), true);
}

TEST(AppPreferences, OldKeyIsMovedOnceWithItsMessage)
{
    TPrefsEnv env;
    {
        QSettings raw = env.Raw();
        // The planted values cover more than settings: a recent file, a window layout and a value
        // outside the program's own branch. They must turn up under the new key with the same
        // names below it.
        raw.setValue(QStringLiteral("Software/Quillmoor/Delvorin/Settings/ShowTip"), false);
        raw.setValue(QStringLiteral("Software/Quillmoor/Delvorin/MRU Items/F0"), QStringLiteral("/old/game.001"));
        raw.setValue(QStringLiteral("Software/Quillmoor/Delvorin/Layout/Explorer"), QStringLiteral("10,10"));
        raw.setValue(QStringLiteral("Software/Quillmoor/Other/Value"), 7);
    }
    QString message;
    int boxes = 0;
    // Create brings up a modal box and would wait for an answer, so this is in place first. It
    // closes the box itself and stays in force, which lets the second start below show that no
    // further box appears.
    TModalAnswer answer([&](QWidget *modal) {
        ++boxes;
        message = qobject_cast<QMessageBox *>(modal)->text();
        modal->close();
        return false;  // keeps counting boxes
    });
    auto prefs = env.Create();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(message, QString::fromLatin1(OldKeyMovedMessage));
    EXPECT_FALSE(prefs->ShowTip);
    EXPECT_EQ(env.Recent.Items(), QStringList{QStringLiteral("/old/game.001")});
    QSettings raw = env.Raw();
    EXPECT_FALSE(raw.childGroups().isEmpty());
    // Only the new name may be left at this level, so the old key is gone and not just copied.
    raw.beginGroup(QStringLiteral("Software"));
    EXPECT_EQ(raw.childGroups(), QStringList{QStringLiteral("Quill Moor")});
    // Back to the root, as the names below are full paths again.
    raw.endGroup();
    EXPECT_EQ(raw.value(QStringLiteral("Software/Quill Moor/Delvorin/Layout/Explorer")).toString(),
              QStringLiteral("10,10"));
    EXPECT_EQ(raw.value(QStringLiteral("Software/Quill Moor/Other/Value")).toInt(), 7);

    // The next start finds nothing to move.
    prefs.reset();
    auto again = env.Create();
    EXPECT_EQ(boxes, 1);
    EXPECT_FALSE(again->ShowTip);
}

TEST(AppPreferences, WithBothKeysPresentNothingIsMoved)
{
    TPrefsEnv env;
    {
        QSettings raw = env.Raw();
        // The two keys hold opposite values, so the result tells which one was used: true comes
        // from the new key, and the old one stays where it is.
        raw.setValue(QStringLiteral("Software/Quillmoor/Delvorin/Settings/ShowTip"), false);
        raw.setValue(QStringLiteral("Software/Quill Moor/Delvorin/Settings/ShowTip"), true);
    }
    int boxes = 0;
    TModalAnswer answer([&](QWidget *modal) {
        ++boxes;
        modal->close();
        return true;
    });
    auto prefs = env.Create();
    EXPECT_EQ(boxes, 0);
    EXPECT_TRUE(prefs->ShowTip);
    EXPECT_TRUE(env.Raw().contains(QStringLiteral("Software/Quillmoor/Delvorin/Settings/ShowTip")));
}

TEST(AppPreferences, SplashShowsOnFirstStartAndThenAsTheSettingSays)
{
    TPrefsEnv env;
    auto registry = TestRegistry(env.Dir);
    // With nothing stored yet the splash is shown. The decision needs only the registry, not a
    // TPreferences.
    EXPECT_TRUE(ShouldShowSplash(*registry));
    {
        // Create stores the default, ShowSplash = true, which is the old value that counts until
        // Save.
        auto prefs = env.Create();
        prefs->ShowSplash = false;
        // Not saved yet: the old value still counts.
        EXPECT_TRUE(ShouldShowSplash(*TestRegistry(env.Dir)));
        prefs->Save();
    }
    EXPECT_FALSE(ShouldShowSplash(*TestRegistry(env.Dir)));
}

TEST(AppPreferences, UserSettingsLiveUnderTheProgramsName)
{
    TPrefsEnv env;
    // setPath applies to the whole process and only to QSettings made after it. It is needed
    // because the TPreferences below gets no registry and so uses the user's own storage.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, env.Dir.path());
    {
        TMRUList recent;
        TPreferences prefs(recent, nullptr);
        prefs.Save();
    }
    // Put back so that later tests do not look in a temporary folder that is about to be removed.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QDir::homePath() + QStringLiteral("/.config"));
    const QString file = env.Dir.filePath(QStringLiteral("Quill Moor/Delvorin.conf"));
    ASSERT_TRUE(QFileInfo::exists(file));
    // On Unix the native format is an ini text file, so it can be read back as one.
    QSettings stored(file, QSettings::IniFormat);
    EXPECT_TRUE(stored.contains(QStringLiteral("Software/Quill Moor/Delvorin/Settings/ShowSplash")));
}

TEST(AppPreferences, OptionsDialogOKCopiesTheBoxesAndCancelDoesNot)
{
    TPrefsEnv env;
    auto prefs = env.Create();
    {
        TfrmOptions dialog(*prefs);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Delvorin Options"));
        // Every panel holds something.
        QStringList panels;
        for (const TCollPanel *panel : dialog.findChildren<TCollPanel *>()) {
            panels << panel->Title();
            EXPECT_FALSE(panel->findChildren<QCheckBox *>().isEmpty()) << panel->Title().toStdString();
        }
        EXPECT_EQ(panels, (QStringList{QStringLiteral("General"), QStringLiteral("Explorer")}));
        ASSERT_NE(dialog.CheckBox(QStringLiteral("Allow Multiple Open Files")), nullptr);
        EXPECT_TRUE(dialog.CheckBox(QStringLiteral("Allow Multiple Open Files"))->isChecked());
        dialog.CheckBox(QStringLiteral("Allow Multiple Open Files"))->setChecked(false);
        dialog.CheckBox(QStringLiteral("Large Directory Child Check"))->setChecked(true);
        // exec() returns only when the dialog closes, so the click on Cancel has to be arranged
        // before it. The boxes were changed above, and these changes must be lost with the dialog.
        TModalAnswer cancel([](QWidget *modal) {
            modal->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
            return true;
        });
        dialog.exec();
    }
    EXPECT_TRUE(prefs->MultiFiles);
    EXPECT_FALSE(prefs->TestBigChildren);
    {
        // A new dialog starts from the stored preferences again, which the cancelled one left
        // alone.
        TfrmOptions dialog(*prefs);
        dialog.CheckBox(QStringLiteral("Allow Multiple Open Files"))->setChecked(false);
        dialog.CheckBox(QStringLiteral("Show Splash Screen"))->setChecked(false);
        TModalAnswer ok([](QWidget *modal) {
            modal->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
            return true;
        });
        dialog.exec();
    }
    EXPECT_FALSE(prefs->MultiFiles);
    EXPECT_FALSE(prefs->ShowSplash);
    // A box that was not touched keeps its value when OK copies them.
    EXPECT_TRUE(prefs->ShowTip);
}
