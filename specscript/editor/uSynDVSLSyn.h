#pragma once
// The script editor's colouring of block description scripts: reserved
// words bold; comments italic navy; numbers, hexadecimal and floating-point
// numbers and strings maroon; illegal characters red.
#include <Qsci/qscilexercustom.h>

#include <QFont>

class TSynDVSLSyn : public QsciLexerCustom {
    Q_OBJECT
public:
    static constexpr const char *LanguageName = "Delvorin Spec Language";
    static constexpr const char *DefaultFilter = "All files (*.*)|*.*";

    // Every style in the given font (reserved words in its bold face,
    // comments in its italic one).
    explicit TSynDVSLSyn(const QFont &font, QObject *parent = nullptr);

    const char *language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    void styleText(int start, int end) override;

private:
    QFont font_;
};
