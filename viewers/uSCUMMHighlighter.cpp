/*
 * Colours script text in a QScintilla editor one line at a time. styleText widens the range it is
 * asked for to whole lines, fetches the bytes of each, has StyleLine choose a style for every byte
 * and hands the result back as runs. Nothing is carried from one line to the next, so a string
 * left open ends with its line.
 */
#include "uSCUMMHighlighter.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>

namespace {

// Only ASCII letters pass: the bytes of a multi-byte UTF-8 character fail every test here and keep
// the Default style.
bool isIdentifierStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Digits and '-' continue a word but cannot start one: "a-1" is one identifier, while "1a" is a
// number followed by an identifier.
bool isIdentifierChar(char c)
{
    return isIdentifierStart(c) || (c >= '0' && c <= '9') || c == '-';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

TSCUMMHighlighter::TSCUMMHighlighter(const QFont &font, QObject *parent) : QsciLexerCustom(parent)
{
    setDefaultFont(font);
    QFont bold = font;
    bold.setBold(true);
    // The loop relies on the style numbers running without a gap from Default to Identifier; the
    // navy and green below must come after it, since it sets every style to black.
    for (int style = Default; style <= Identifier; ++style) {
        setFont(style == Keyword ? bold : font, style);
        setColor(Qt::black, style);
        setPaper(Qt::white, style);
    }
    setColor(QColor(0, 0, 128), Comment);
    setColor(QColor(0, 0, 128), Number);
    setColor(QColor(0, 128, 0), String);
}

const char *TSCUMMHighlighter::language() const
{
    return "SCUMM";
}

QString TSCUMMHighlighter::description(int style) const
{
    switch (style) {
    case Default: return QStringLiteral("Default");
    case Keyword: return QStringLiteral("Keyword");
    case Comment: return QStringLiteral("Comment");
    case Number: return QStringLiteral("Number");
    case String: return QStringLiteral("String");
    case Identifier: return QStringLiteral("Identifier");
    default: return QString();
    }
}

bool TSCUMMHighlighter::IsKeyword(const QByteArray &word)
{
    static const char *const keywords[] = {"ELSE", "IF", "JUMP", "LOOP", "REPEAT", "UNTIL", "WHILE"};
    // Whole words are compared after upper-casing, so "Loop" matches and "loops" does not.
    const QByteArray upper = word.toUpper();
    for (const char *keyword : keywords)
        if (upper == keyword)
            return true;
    return false;
}

QByteArray TSCUMMHighlighter::StyleLine(const QByteArray &line)
{
    // Bytes that no branch marks, such as spaces and operators, stay Default.
    QByteArray styles(line.size(), char(Default));
    const qsizetype n = line.size();
    qsizetype i = 0;
    auto mark = [&styles](qsizetype from, qsizetype to, TStyle style) {
        for (qsizetype k = from; k < to; ++k)
            styles[k] = char(style);
    };
    while (i < n) {
        const char c = line[i];
        const qsizetype from = i;
        // An apostrophe inside a string never gets here, because the string branch has already
        // stepped over it.
        if (c == '\'') {
            mark(from, n, Comment);
            break;
        }
        if (c == '"') {
            ++i;
            // An unclosed string stops before the line break, which keeps the Default style; a
            // closing quote is taken into the string below.
            while (i < n && line[i] != '"' && line[i] != '\n' && line[i] != '\r')
                ++i;
            if (i < n && line[i] == '"')
                ++i;
            mark(from, i, String);
        } else if (isDigit(c)) {
            // Points are taken along, so "1.5" is one number; in "-5" the sign stays Default and
            // only the 5 is a number.
            while (i < n && (isDigit(line[i]) || line[i] == '.'))
                ++i;
            mark(from, i, Number);
        } else if (isIdentifierStart(c)) {
            while (i < n && isIdentifierChar(line[i]))
                ++i;
            mark(from, i, IsKeyword(line.mid(from, i - from)) ? Keyword : Identifier);
        } else {
            ++i;
        }
    }
    return styles;
}

void TSCUMMHighlighter::styleText(int start, int end)
{
    QsciScintilla *ed = editor();
    if (!ed || start >= end)
        return;
    // Whole lines, so that a comment or string is styled from its start.
    const long firstLine = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    // The end is exclusive: without the - 1, a range that stops right after a line break would
    // pull in the next line too.
    const long lastLine = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end - 1));
    const long from = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(firstLine));
    // Each setStyling call continues where the one before stopped, so from here every byte must be
    // covered in order.
    startStyling(int(from));
    for (long line = firstLine; line <= lastLine; ++line) {
        const long lineStart = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long lineEnd = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
        // The last line has no line after it to mark its end, so the length of the whole text
        // serves instead.
        const long length = (line + 1 < ed->lines() ? lineEnd : ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)) - lineStart;
        if (length <= 0)
            continue;
        QByteArray bytes(length + 1, '\0');  // room for the terminator Scintilla writes
        ed->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, lineStart, lineStart + length, bytes.data());
        bytes.resize(length);
        const QByteArray styles = StyleLine(bytes);
        qsizetype k = 0;
        // Equal neighbours go out in one call: styles 1 1 0 2 2 become runs of 2, 1 and 2 bytes.
        while (k < styles.size()) {
            qsizetype run = k;
            while (run < styles.size() && styles[run] == styles[k])
                ++run;
            setStyling(int(run - k), int(styles[k]));
            k = run;
        }
    }
}
