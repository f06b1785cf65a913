#pragma once
// A text viewer pane: the decoder's lines in a read-only editor, highlighted
// when the decoder asks for it.
#include "frameBaseViewer.h"

class QsciLexerLua;
class QAction;
class QsciScintilla;
class TSCUMMHighlighter;

class TfrmeTextViewer : public TfrmeBaseViewer {
    Q_OBJECT
public:
    explicit TfrmeTextViewer(QWidget *parent = nullptr);

    // False for a decoder that is not a text decoder, or when decoding fails
    // (the failure is reported). A compiled Lua script that cannot be read
    // is reported and its pane shows why.
    bool Load(const QString &fileName, TBlock &block, TDecoder *decoder) override;

    QsciScintilla *Editor() const { return memoTextView; }
    TSCUMMHighlighter *Highlighter() const { return synSCUMM; }
    QsciLexerLua *LuaHighlighter() const { return synLua; }
    // The caret's line and column, counted from 1, as "%5d : %5d".
    QString CaretText() const;

    // The editor's font: Courier New, 13 pixels.
    static QFont EditorFont();

    // The context-menu item "Structured Source": offered for decompiled SCUMM
    // scripts, it writes their jumps over blocks as if / else and while
    // blocks and shows the block again.
    QAction *StructuredSourceItem() const { return itemStructuredSource; }
    // Whether the shown decoder writes structured source at all.
    bool OffersStructuredSource() const;

signals:
    // The caret moved or the selection changed.
    void CaretChanged();

private:
    void setupBookmarkKeys();
    void showContextMenu(const QPoint &position);
    void setStructuredSource(bool structured);

    QsciScintilla *memoTextView = nullptr;
    TSCUMMHighlighter *synSCUMM = nullptr;
    QsciLexerLua *synLua = nullptr;
    QAction *itemStructuredSource = nullptr;
};
