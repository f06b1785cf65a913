/*
 * Connects the line styler to QScintilla: it supplies fonts and colours per style and recolours
 * text when the control asks. The comment depth at each line's end is stored as Scintilla's line
 * state, which lets styling resume at any line without rescanning from the top. Each styled line
 * reads its predecessor's depth and stores its own.
 */
#include "uSynDVSLSyn.h"

#include "uDVSLHighlight.h"

#include <Qsci/qsciscintilla.h>

namespace {
using Sci = QsciScintillaBase;

long send(QsciScintilla *editor, unsigned int message, long wParam = 0, long lParam = 0)
{
    return editor->SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
}

const QColor Navy(0x00, 0x00, 0x80);
const QColor Maroon(0x80, 0x00, 0x00);
}  // namespace

TSynDVSLSyn::TSynDVSLSyn(const QFont &font, QObject *parent) : QsciLexerCustom(parent), font_(font)
{
    for (int style = 0; style < kDVSLStyleCount; ++style) {
        // Virtual calls in a constructor reach this class's own versions. defaultFont derives from
        // font_, which is already set by then.
        setColor(defaultColor(style), style);
        setFont(defaultFont(style), style);
    }
}

const char *TSynDVSLSyn::language() const { return LanguageName; }

QString TSynDVSLSyn::description(int style) const
{
    // An empty description is how QScintilla learns that a style number is not in use.
    return style >= 0 && style < kDVSLStyleCount ? QString::fromLatin1(DVSLStyleName(style)) : QString();
}

QColor TSynDVSLSyn::defaultColor(int style) const
{
    switch (style) {
    case dsComment:
    case dsPreprocessor: return Navy;
    case dsNumber:
    case dsFloat:
    case dsHexadecimal:
    case dsString: return Maroon;
    case dsIllegalChar: return Qt::red;
    default: return Qt::black;
    }
}

QFont TSynDVSLSyn::defaultFont(int style) const
{
    QFont font = font_;
    font.setBold(style == dsReservedWord);
    font.setItalic(style == dsComment || style == dsPreprocessor);
    return font;
}

void TSynDVSLSyn::styleText(int start, int end)
{
    QsciScintilla *ed = editor();
    if (!ed || start >= end)
        return;
    // Whole lines, from the comment nesting the line before ended with; on
    // past the range while a line's nesting at its end changed, so that
    // opening or closing a comment recolours what follows.
    const long lineCount = send(ed, Sci::SCI_GETLINECOUNT);
    const long length = send(ed, Sci::SCI_GETLENGTH);
    const long firstLine = send(ed, Sci::SCI_LINEFROMPOSITION, start);
    // end is exclusive; end - 1 keeps a range that stops at a line break from including the next
    // line.
    const long lastLine = send(ed, Sci::SCI_LINEFROMPOSITION, end - 1);
    int depth = firstLine > 0 ? int(send(ed, Sci::SCI_GETLINESTATE, firstLine - 1)) : 0;
    // start may fall inside a line, but tokens are recognised from the line's beginning, so
    // styling backs up to there.
    startStyling(int(send(ed, Sci::SCI_POSITIONFROMLINE, firstLine)));
    for (long line = firstLine; line < lineCount; ++line) {
        const long lineStart = send(ed, Sci::SCI_POSITIONFROMLINE, line);
        const long lineEnd = line + 1 < lineCount ? send(ed, Sci::SCI_POSITIONFROMLINE, line + 1) : length;
        // The old state must be read before it is overwritten below, as the stop test compares the
        // two.
        const int before = int(send(ed, Sci::SCI_GETLINESTATE, line));
        if (lineEnd > lineStart) {
            QByteArray bytes(lineEnd - lineStart + 1, '\0');  // room for the terminator Scintilla writes
            ed->SendScintilla(Sci::SCI_GETTEXTRANGE, lineStart, lineEnd, bytes.data());
            const std::string styles = DVSLStyleLine(std::string(bytes.constData(), size_t(lineEnd - lineStart)), depth);
            size_t k = 0;
            while (k < styles.size()) {
                // Equal neighbours are sent as one run: "12+3" takes three calls, of 2, 1 and 1
                // bytes. setStyling moves on by the given length, so the runs must cover every
                // byte in order.
                size_t run = k;
                while (run < styles.size() && styles[run] == styles[k])
                    ++run;
                setStyling(int(run - k), int(static_cast<unsigned char>(styles[k])));
                k = run;
            }
        }
        // Empty lines store the depth too, so a comment carries across them.
        send(ed, Sci::SCI_SETLINESTATE, line, depth);
        if (line >= lastLine && depth == before)
            break;
    }
}
