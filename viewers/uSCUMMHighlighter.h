#pragma once
// The highlighter of decompiled SCUMM scripts: a few control-flow keywords,
// comments from an apostrophe to the end of the line and numbers in navy,
// double-quoted strings in green.
#include <Qsci/qscilexercustom.h>

#include <QFont>

class TSCUMMHighlighter : public QsciLexerCustom {
    Q_OBJECT
public:
    enum TStyle { Default = 0, Keyword = 1, Comment = 2, Number = 3, String = 4, Identifier = 5 };

    // Every style in the given font; keywords in its bold face.
    explicit TSCUMMHighlighter(const QFont &font, QObject *parent = nullptr);

    const char *language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;

    // The styles of one line of text, one per byte (what styleText applies).
    static QByteArray StyleLine(const QByteArray &line);
    // ELSE, IF, JUMP, LOOP, REPEAT, UNTIL, WHILE, in any letter case.
    static bool IsKeyword(const QByteArray &word);
};
