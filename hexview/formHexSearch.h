#pragma once
// The hex viewer's "Find Hex" dialog: hex digits, a text or a typed value
// turned into the bytes to find, with direction and origin.
#include "uHexSearch.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmHexSearch : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHexSearch(QWidget *parent = nullptr);

    // Offers earlier settings again.
    void SetInfo(const THexSearchInfo &info);
    // The settings as chosen now, with the converted bytes.
    THexSearchInfo Info() const;

    THexSearchKind Kind() const;
    void SetKind(THexSearchKind kind);
    QString Hint() const;
    QLineEdit *HexEdit() const { return edHex_; }
    QLineEdit *TextEdit() const { return edText_; }
    QLineEdit *ValueEdit() const { return edValue_; }
    QComboBox *ValueTypeList() const { return cbValueType_; }
    QCheckBox *BigEndianBox() const { return xbBigEndian_; }
    QRadioButton *BackwardButton() const { return rbBackward_; }
    QRadioButton *EntireScopeButton() const { return rbEntireScope_; }
    QPushButton *OkButton() const { return btnOK_; }

private:
    void convert();

    QRadioButton *rbHex_ = nullptr, *rbText_ = nullptr, *rbValue_ = nullptr;
    QLineEdit *edHex_ = nullptr, *edText_ = nullptr, *edValue_ = nullptr;
    QComboBox *cbValueType_ = nullptr;
    QCheckBox *xbBigEndian_ = nullptr;
    QRadioButton *rbForward_ = nullptr, *rbBackward_ = nullptr;
    QRadioButton *rbFromCursor_ = nullptr, *rbEntireScope_ = nullptr;
    QLabel *lbHint_ = nullptr;
    QPushButton *btnOK_ = nullptr;
    THexConversion conversion_;
    bool converting_ = false;
};
