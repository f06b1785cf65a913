/*
 * Drives Scintilla's target search through raw messages. Both entry points follow the same path:
 * searchScope turns the options into a byte range, findIn looks for a match in it and selectMatch
 * shows the result. SearchEditor does this once, while ReplaceInEditor repeats it and narrows the
 * range after each match. The selection and caret are both input and output, so the scope must be
 * worked out before a match is selected.
 */
#include "uEditorSearch.h"

#include <Qsci/qsciscintilla.h>

namespace {

using Sci = QsciScintillaBase;

long send(const QsciScintilla &editor, unsigned int message, long wParam = 0, long lParam = 0)
{
    return editor.SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
}

// Text in the editor's own encoding, as the search messages take it.
QByteArray documentBytes(const QsciScintilla &editor, const QString &text)
{
    // Scintilla counts positions and lengths in bytes of its document, so the pattern must use the
    // same encoding: "é" is two bytes in UTF-8 but one in Latin-1.
    return editor.isUtf8() ? text.toUtf8() : text.toLatin1();
}

// Byte positions, with End just past the last byte.
struct TRange {
    long Start = 0;
    long End = 0;
};

TRange searchScope(const QsciScintilla &editor, const TSearchInfo &info)
{
    const long selStart = send(editor, Sci::SCI_GETSELECTIONSTART);
    const long selEnd = send(editor, Sci::SCI_GETSELECTIONEND);
    if (info.SelectedOnly && selStart != selEnd)
        return {selStart, selEnd};
    TRange range{0, send(editor, Sci::SCI_GETLENGTH)};
    // In a text of 100 bytes with the caret at 40, a forward search covers 40 to 100 and a
    // backward one 0 to 40.
    if (!info.EntireScope) {
        const long caret = send(editor, Sci::SCI_GETCURRENTPOS);
        if (info.Backward)
            range.End = caret;
        else
            range.Start = caret;
    }
    return range;
}

// The first match in the range (the last one for a backward search), or an
// empty range at -1.
TRange findIn(const QsciScintilla &editor, const TSearchInfo &info, const QByteArray &pattern, TRange range)
{
    // An inverted range has to stop here, because Scintilla would take it as a request to search
    // the other way.
    if (range.Start > range.End)
        return {-1, -1};
    const long flags = (info.CaseSensitive ? Sci::SCFIND_MATCHCASE : 0) |
                       (info.WholeWordsOnly ? Sci::SCFIND_WHOLEWORD : 0);
    send(editor, Sci::SCI_SETSEARCHFLAGS, flags);
    // A target whose start lies after its end makes Scintilla search backward, which yields the
    // match nearest the end of the range.
    if (info.Backward)
        send(editor, Sci::SCI_SETTARGETRANGE, range.End, range.Start);
    else
        send(editor, Sci::SCI_SETTARGETRANGE, range.Start, range.End);
    const long found = editor.SendScintilla(Sci::SCI_SEARCHINTARGET, uintptr_t(pattern.size()), pattern.constData());
    if (found < 0)
        return {-1, -1};
    return {send(editor, Sci::SCI_GETTARGETSTART), send(editor, Sci::SCI_GETTARGETEND)};
}

void selectMatch(QsciScintilla &editor, TRange match, bool backward)
{
    // The first position is the anchor and the second becomes the caret.
    if (backward)
        send(editor, Sci::SCI_SETSEL, match.End, match.Start);
    else
        send(editor, Sci::SCI_SETSEL, match.Start, match.End);
    // The second position has priority when the whole match does not fit in view, so the caret's
    // end is the one kept visible.
    send(editor, Sci::SCI_SCROLLRANGE, backward ? match.End : match.Start, backward ? match.Start : match.End);
}

} // namespace

bool SearchEditor(QsciScintilla &editor, const TSearchInfo &info)
{
    if (info.TextToFind.isEmpty())
        return false;
    const TRange match = findIn(editor, info, documentBytes(editor, info.TextToFind), searchScope(editor, info));
    if (match.Start < 0)
        return false;
    selectMatch(editor, match, info.Backward);
    return true;
}

void CollapseSelection(QsciScintilla &editor, bool backward)
{
    const long position = send(editor, backward ? Sci::SCI_GETSELECTIONSTART : Sci::SCI_GETSELECTIONEND);
    send(editor, Sci::SCI_SETEMPTYSELECTION, position);
}

int ReplaceInEditor(QsciScintilla &editor, const TSearchInfo &info, const TReplacePrompt &prompt)
{
    if (info.TextToFind.isEmpty() || editor.isReadOnly())
        return 0;
    const QByteArray pattern = documentBytes(editor, info.TextToFind);
    const QByteArray replacement = documentBytes(editor, info.ReplaceWith);
    bool all = info.ReplaceAll;
    // With no prompt function given, replacements go ahead without asking.
    bool ask = info.PromptOnReplace && prompt;
    TRange scope = searchScope(editor, info);
    int replaced = 0;
    long caret = -1;

    // Each way out of the loop reaches endUndoAction, so after Cancel the replacements already
    // made stay and are undone in one step.
    editor.beginUndoAction();
    for (;;) {
        const TRange match = findIn(editor, info, pattern, scope);
        if (match.Start < 0)
            break;
        selectMatch(editor, match, info.Backward);
        TReplaceAnswer answer = TReplaceAnswer::Yes;
        if (ask) {
            answer = prompt();
            if (answer == TReplaceAnswer::Cancel)
                break;
            if (answer == TReplaceAnswer::All) {
                all = true;
                ask = false;
            }
        }
        long length = match.End - match.Start;
        if (answer != TReplaceAnswer::No) {
            // The target is set again because the prompt may have run code that moved it.
            send(editor, Sci::SCI_SETTARGETRANGE, match.Start, match.End);
            editor.SendScintilla(Sci::SCI_REPLACETARGET, uintptr_t(replacement.size()), replacement.constData());
            length = replacement.size();
            // The scope's end moves with the text: replacing 3 bytes by 5 turns an end of 50 into
            // 52, so the last matches are not cut off.
            scope.End += length - (match.End - match.Start);
            ++replaced;
        }
        // Go on past what was found or put there, so a replacement that
        // holds the text found is not found again.
        caret = info.Backward ? match.Start : match.Start + length;
        if (info.Backward)
            scope.End = match.Start;
        else
            scope.Start = match.Start + length;
        // Without "replace all" one match is the limit, even when the answer to it was No.
        if (!all)
            break;
    }
    editor.endUndoAction();
    // If nothing was replaced, the last match offered stays selected.
    if (replaced > 0 && caret >= 0)
        send(editor, Sci::SCI_GOTOPOS, caret);
    return replaced;
}
