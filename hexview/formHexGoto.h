#pragma once
// The hex viewer's "Go to Offset" dialog: a value in decimal and hex that
// mirror each other, and what it is relative to.
#include "uHexGoto.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QRadioButton;

class TfrmHexGoto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHexGoto(QWidget *parent = nullptr);

    qint64 Value() const;
    void SetValue(qint64 value);
    THexGotoRelation Relation() const;
    void SetRelation(THexGotoRelation relation);

    QLineEdit *DecimalEdit() const { return edDecimal_; }
    QLineEdit *HexEdit() const { return edHex_; }

    // Shows an error message; a message box unless replaced (tests do).
    std::function<void(const QString &)> ShowError;

public slots:
    // Stays open with an error for a negative value not relative to the caret.
    void accept() override;

private:
    void decimalEdited(const QString &text);
    void hexEdited(const QString &text);
    void fillEmpty(QLineEdit *edit);

    QLineEdit *edDecimal_ = nullptr;
    QLineEdit *edHex_ = nullptr;
    QRadioButton *rbBlock_ = nullptr;
    QRadioButton *rbCurrent_ = nullptr;
    QRadioButton *rbFile_ = nullptr;
};
