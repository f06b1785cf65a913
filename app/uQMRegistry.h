#pragma once
// Settings storage of the current user, addressed with registry-style key
// paths ("\Software\Quill Moor\Delvorin\Settings"). On Windows the root is
// the registry's HKEY_CURRENT_USER; elsewhere one settings file of the user
// ("Quill Moor/Delvorin.conf" in the user's configuration folder) holds the
// same key tree.
#include <QSettings>
#include <QString>
#include <memory>
#include <stdexcept>

// The settings storage could not be written.
class ERegistryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TQMRegistry {
public:
    // Works on the given root; with none, on the current user's root.
    explicit TQMRegistry(std::unique_ptr<QSettings> root = nullptr);

    static std::unique_ptr<QSettings> OpenUserRoot();

    // A key exists when it holds a value or a subkey.
    bool KeyExists(const QString &key) const;
    // Makes the key current; a missing key is only accepted with canCreate
    // (it then appears with its first value).
    bool OpenKey(const QString &key, bool canCreate);
    const QString &CurrentKey() const { return currentKey_; }

    bool ValueExists(const QString &name) const;
    // The Boolean value; a missing value or one that does not read as a
    // Boolean is written with the default, which is returned.
    bool ReadBoolDef(const QString &name, bool def);
    // The text value; a missing or unreadable value is written with the
    // default first.
    QString ReadStringDef(const QString &name, const QString &def);
    void WriteBool(const QString &name, bool value);
    void WriteString(const QString &name, const QString &value);

    // Copies the key with all its values and subkeys; deletes the source
    // when asked.
    void MoveKey(const QString &from, const QString &to, bool deleteSource);
    void DeleteKey(const QString &key);

    // Writes pending changes to the storage; raises ERegistryException when
    // the storage cannot be written.
    void Flush();
    QSettings &Root() { return *root_; }

private:
    QString valuePath(const QString &name) const;

    std::unique_ptr<QSettings> root_;
    QString currentKey_;
};

// "\Software\Quill Moor" -> "Software/Quill Moor", the form settings use.
QString RegistryKeyToGroup(const QString &key);
