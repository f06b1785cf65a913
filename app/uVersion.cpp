/*
 * Builds the version record afresh from compile-time macros on each call, formats it as text, and
 * derives the documentation path from the executable's folder.
 */
#include "uVersion.h"

#include <QCoreApplication>
#include <QDir>

QString VersionText(const TVersionInfo &info, bool shortText)
{
    if (!info.Present)
        return QStringLiteral("<unknown>");
    QString text = shortText ? QStringLiteral("%1.%2").arg(info.Major).arg(info.Minor)
                             : QStringLiteral("%1.%2.%3.%4").arg(info.Major).arg(info.Minor).arg(info.Release).arg(info.Build);
    // The flags are tested independently and also extend the short text: 1.2 with Flags 0x03 gives
    // "1.2 Debug Pre-release".
    if (info.Flags & VersionFlagDebug)
        text += QStringLiteral(" Debug");
    if (info.Flags & VersionFlagPreRelease)
        text += QStringLiteral(" Pre-release");
    if (info.Flags & VersionFlagPrivateBuild)
        text += QStringLiteral(" Private Build");
    if (info.Flags & VersionFlagSpecialBuild)
        text += QStringLiteral(" Special Build");
    return text;
}

TVersionInfo ProgramVersion()
{
    TVersionInfo info;
#if defined(DELVORIN_VERSION_MAJOR) && defined(DELVORIN_VERSION_MINOR)
    info.Present = true;
    info.Major = DELVORIN_VERSION_MAJOR;
    info.Minor = DELVORIN_VERSION_MINOR;
#ifdef DELVORIN_VERSION_PATCH
    info.Release = DELVORIN_VERSION_PATCH;
#endif
#ifdef DELVORIN_VERSION_BUILD
    info.Build = DELVORIN_VERSION_BUILD;
#endif
#ifndef NDEBUG
    info.Flags |= VersionFlagDebug;
#endif
#endif
    return info;
}

QString GetVersionText(bool shortText) { return VersionText(ProgramVersion(), shortText); }

QString DocumentationPath()
{
    // Needs the application object to exist; the file's presence isn't checked.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(DocumentationFileName));
}
