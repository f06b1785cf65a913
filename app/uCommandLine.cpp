/*
 * Splits a command line into parameters, joins parameters into one line, and tells why a path
 * cannot be opened as a file.
 */
#include "uCommandLine.h"

#include <QFileInfo>

namespace {
bool IsSpace(QChar c)
{
    return c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == u' ';
}
}  // namespace

QStringList SplitCommandLine(const QString &commandLine)
{
    QStringList parameters;
    const qsizetype n = commandLine.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && IsSpace(commandLine[i]))
            ++i;
        if (i >= n)
            break;
        qsizetype end;
        // For "a b" c the text runs from index 1 up to the quote at 4, and scanning resumes at 5.
        // An unclosed quote takes the rest of the line; i then becomes n + 1, which still ends the
        // loop.
        if (commandLine[i] == u'"') {
            ++i;
            end = commandLine.indexOf(u'"', i);
            if (end < 0)
                end = n;
            parameters.append(commandLine.mid(i, end - i));
            i = end + 1;
        } else {
            end = i;
            while (end < n && !IsSpace(commandLine[end]))
                ++end;
            parameters.append(commandLine.mid(i, end - i));
            i = end;
        }
    }
    return parameters;
}

QString JoinCommandLine(const QStringList &parameters)
{
    QStringList parts;
    for (const QString &p : parameters)
        parts.append(p.contains(u' ') ? u'"' + p + u'"' : p);
    return parts.join(u' ');
}

// The order matters: a missing path or a folder would also fail isFile and get the less exact
// reason.
QString UnreadableFileReason(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("no such file");
    if (info.isDir())
        return QStringLiteral("it is a folder");
    if (!info.isFile())
        return QStringLiteral("it is not a regular file");
    if (!info.isReadable())
        return QStringLiteral("it cannot be read");
    return QString();
}
