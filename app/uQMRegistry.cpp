/*
 * Maps registry-style keys onto QSettings groups, so the same calls work on the Windows registry
 * and on a settings file. OpenKey only remembers a group in currentKey_; the value methods then
 * build full paths from it, so it must be called before they are used. KeyExists, MoveKey and
 * DeleteKey take a full key and leave the current one alone. Reads with a default can also write,
 * and Flush is where a storage failure surfaces.
 */
#include "uQMRegistry.h"

#include "uFormatQt.h"

#include <QStringList>

namespace {
// Qt's INI files keep Booleans as text; a registry may hold numbers.
bool ToBool(const QVariant &value, bool &result)
{
    // The result is set only when true is returned; other text, such as "yes" or "2", leaves it
    // untouched.
    if (value.typeId() == QMetaType::Bool) {
        result = value.toBool();
        return true;
    }
    const QString text = value.toString().trimmed().toLower();
    if (text == u"true" || text == u"1") {
        result = true;
        return true;
    }
    if (text == u"false" || text == u"0") {
        result = false;
        return true;
    }
    return false;
}
}  // namespace

QString RegistryKeyToGroup(const QString &key)
{
    // Skipping empty parts drops the leading backslash, so "\" alone gives an empty group, which
    // stands for the root.
    QStringList parts = key.split(u'\\', Qt::SkipEmptyParts);
    return parts.join(u'/');
}

TQMRegistry::TQMRegistry(std::unique_ptr<QSettings> root) : root_(root ? std::move(root) : OpenUserRoot())
{
}

std::unique_ptr<QSettings> TQMRegistry::OpenUserRoot()
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER"), QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quill Moor"),
                                       QStringLiteral("Delvorin"));
#endif
}

bool TQMRegistry::KeyExists(const QString &key) const
{
    const QString group = RegistryKeyToGroup(key);
    if (group.isEmpty())
        return true;
    // The group prefix stays on the shared QSettings until endGroup, so the two calls must pair up
    // or later paths would land inside this group.
    root_->beginGroup(group);
    const bool exists = !root_->childKeys().isEmpty() || !root_->childGroups().isEmpty();
    root_->endGroup();
    return exists;
}

bool TQMRegistry::OpenKey(const QString &key, bool canCreate)
{
    if (!canCreate && !KeyExists(key))
        return false;
    // Nothing is stored here; with canCreate false, a missing key leaves the previous one current.
    currentKey_ = RegistryKeyToGroup(key);
    return true;
}

QString TQMRegistry::valuePath(const QString &name) const
{
    return currentKey_.isEmpty() ? name : currentKey_ + u'/' + name;
}

bool TQMRegistry::ValueExists(const QString &name) const { return root_->contains(valuePath(name)); }

bool TQMRegistry::ReadBoolDef(const QString &name, bool def)
{
    bool result;
    if (ValueExists(name) && ToBool(root_->value(valuePath(name)), result))
        return result;
    WriteBool(name, def);
    return def;
}

QString TQMRegistry::ReadStringDef(const QString &name, const QString &def)
{
    if (!ValueExists(name))
        WriteString(name, def);
    const QVariant value = root_->value(valuePath(name));
    // Qt reads an unquoted INI value with commas as a string list, which counts as unreadable
    // here.
    if (!value.canConvert<QString>() || value.typeId() == QMetaType::QStringList) {
        WriteString(name, def);
        return def;
    }
    return value.toString();
}

void TQMRegistry::WriteBool(const QString &name, bool value) { root_->setValue(valuePath(name), value); }

void TQMRegistry::WriteString(const QString &name, const QString &value) { root_->setValue(valuePath(name), value); }

void TQMRegistry::MoveKey(const QString &from, const QString &to, bool deleteSource)
{
    const QString source = RegistryKeyToGroup(from);
    const QString target = RegistryKeyToGroup(to);
    root_->beginGroup(source);
    const QStringList keys = root_->allKeys();
    root_->endGroup();
    // allKeys includes subkeys, relative to the source: "Settings/ShowTip" keeps that path under
    // the target. Values of the same name are overwritten, others in the target stay.
    for (const QString &k : keys)
        root_->setValue(target + u'/' + k, root_->value(source + u'/' + k));
    if (deleteSource)
        root_->remove(source);
}

void TQMRegistry::DeleteKey(const QString &key)
{
    // QSettings::remove with an empty name would delete everything at the root, hence the check.
    const QString group = RegistryKeyToGroup(key);
    if (!group.isEmpty())
        root_->remove(group);
}

void TQMRegistry::Flush()
{
    root_->sync();
    if (root_->status() == QSettings::AccessError)
        throw ERegistryException(Format("Unable to write the settings to %s", {Arg(root_->fileName())}));
}
