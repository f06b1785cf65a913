#pragma once
// The "Find Text" dialog: text to find and the search options.
#include "uSearchInfo.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

class TfrmFindTextDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFindTextDialog(QWidget *parent = nullptr);

    // Copies the options into the controls, and back out of them (fields
    // the dialog does not show are left as they are).
    virtual void SetSearchInfo(const TSearchInfo &info);
    virtual void GetSearchInfo(TSearchInfo &info) const;

    QComboBox *cbSearchText = nullptr;
    QCheckBox *xbSearchCaseSensitive = nullptr;
    QCheckBox *xbSearchWholeWords = nullptr;
    QCheckBox *xbSearchRegex = nullptr;
    QRadioButton *rbForward = nullptr;
    QRadioButton *rbBackward = nullptr;
    QRadioButton *rbGlobal = nullptr;
    QRadioButton *rbSelectedOnly = nullptr;
    QRadioButton *rbFromCursor = nullptr;
    QRadioButton *rbEntireScope = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    // Where descendants add their rows, options and buttons.
    QGridLayout *TextRows() const { return textRows_; }
    QVBoxLayout *OptionsBox() const { return optionsBox_; }
    QVBoxLayout *Buttons() const { return buttons_; }

private:
    QGridLayout *textRows_ = nullptr;
    QVBoxLayout *optionsBox_ = nullptr;
    QVBoxLayout *buttons_ = nullptr;
};
