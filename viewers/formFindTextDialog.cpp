/*
 * Builds a search dialog and moves a TSearchInfo into its controls and back. The constructor lays
 * out a text row, three check boxes, three pairs of radio buttons and a button column, and keeps
 * the layouts that a derived dialog extends in members. Neither direction checks the values, so an
 * empty search text passes through unchanged.
 */
#include "formFindTextDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A titled group with two exclusive choices.
QGroupBox *radioPair(const QString &title, QRadioButton *&first, const QString &firstText, QRadioButton *&second,
                     const QString &secondText, QWidget *parent)
{
    // Radio buttons with the same parent exclude each other, so a group box for each pair keeps
    // direction, scope and origin independent.
    auto *group = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(group);
    first = new QRadioButton(firstText, group);
    second = new QRadioButton(secondText, group);
    layout->addWidget(first);
    layout->addWidget(second);
    // With one button checked from the start, a pair has a definite value even if SetSearchInfo is
    // not called.
    first->setChecked(true);
    return group;
}

QComboBox *historyFreeCombo(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    // Enter in the field leaves the drop-down list as it is; by default Qt would append the typed
    // text as a new item.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

} // namespace

TfrmFindTextDialog::TfrmFindTextDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Find Text"));
    resize(350, 230);

    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    outer->addLayout(left, 1);

    textRows_ = new QGridLayout;
    auto *label = new QLabel(QStringLiteral("&Text to find:"), this);
    cbSearchText = historyFreeCombo(this);
    label->setBuddy(cbSearchText);
    textRows_->addWidget(label, 0, 0);
    textRows_->addWidget(cbSearchText, 0, 1);
    left->addLayout(textRows_);

    auto *groups = new QGridLayout;
    auto *options = new QGroupBox(QStringLiteral("Options"), this);
    optionsBox_ = new QVBoxLayout(options);
    xbSearchCaseSensitive = new QCheckBox(QStringLiteral("&Case sensitive"), options);
    xbSearchWholeWords = new QCheckBox(QStringLiteral("&Whole words only"), options);
    xbSearchRegex = new QCheckBox(QStringLiteral("&Regular expressions"), options);
    optionsBox_->addWidget(xbSearchCaseSensitive);
    optionsBox_->addWidget(xbSearchWholeWords);
    optionsBox_->addWidget(xbSearchRegex);
    groups->addWidget(options, 0, 0);
    groups->addWidget(radioPair(QStringLiteral("Direction"), rbForward, QStringLiteral("&Forward"), rbBackward,
                                QStringLiteral("&Backward"), this),
                      0, 1);
    groups->addWidget(radioPair(QStringLiteral("Scope"), rbGlobal, QStringLiteral("&Global"), rbSelectedOnly,
                                QStringLiteral("&Selected only"), this),
                      1, 0);
    groups->addWidget(radioPair(QStringLiteral("Origin"), rbFromCursor, QStringLiteral("Fr&om cursor"),
                                rbEntireScope, QStringLiteral("&Entire scope"), this),
                      1, 1);
    left->addLayout(groups);

    buttons_ = new QVBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    // The order matters to descendants that insert by index: OK is item 0, Cancel item 1 and the
    // stretch item 2.
    buttons_->addWidget(btnOK);
    buttons_->addWidget(btnCancel);
    buttons_->addStretch(1);
    outer->addLayout(buttons_);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Each radio pair is set by checking the wanted button, which unchecks its partner. Unchecking the
// other one would not do, since an exclusive group keeps its checked button.
void TfrmFindTextDialog::SetSearchInfo(const TSearchInfo &info)
{
    cbSearchText->setEditText(info.TextToFind);
    xbSearchCaseSensitive->setChecked(info.CaseSensitive);
    xbSearchWholeWords->setChecked(info.WholeWordsOnly);
    xbSearchRegex->setChecked(info.RegularExpressions);
    (info.Backward ? rbBackward : rbForward)->setChecked(true);
    (info.SelectedOnly ? rbSelectedOnly : rbGlobal)->setChecked(true);
    (info.EntireScope ? rbEntireScope : rbFromCursor)->setChecked(true);
}

void TfrmFindTextDialog::GetSearchInfo(TSearchInfo &info) const
{
    info.TextToFind = cbSearchText->currentText();
    info.CaseSensitive = xbSearchCaseSensitive->isChecked();
    info.WholeWordsOnly = xbSearchWholeWords->isChecked();
    info.RegularExpressions = xbSearchRegex->isChecked();
    // Reading one button of each pair is enough, since its partner holds the opposite: with
    // Forward checked, Backward becomes false.
    info.Backward = rbBackward->isChecked();
    info.SelectedOnly = rbSelectedOnly->isChecked();
    info.EntireScope = rbEntireScope->isChecked();
}
