#pragma once
// The command line handed between copies of the program: parameters joined
// with blanks (quoted when they hold a blank) and split again.
#include <QString>
#include <QStringList>

// Skips white space; a parameter starting with a double quote runs to the
// next double quote (quotes dropped), any other to the next white space.
QStringList SplitCommandLine(const QString &commandLine);

// Joins parameters with single blanks, quoting those that contain a blank.
QString JoinCommandLine(const QStringList &parameters);

// Why a file named on the command line or in a bookmark cannot be opened
// ("no such file", "it is a folder", "it cannot be read"); empty when it is
// a readable file.
QString UnreadableFileReason(const QString &path);
