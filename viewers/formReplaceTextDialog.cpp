/*
 * Extends the find dialog through its layout accessors and passes the search record through the
 * base class before handling its own fields.
 */
#include "formReplaceTextDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmReplaceTextDialog::TfrmReplaceTextDialog(QWidget *parent) : TfrmFindTextDialog(parent)
{
    setWindowTitle(QStringLiteral("Replace Text"));
    resize(350, 277);

    auto *label = new QLabel(QStringLiteral("&Replace with:"), this);
    cbReplaceText = new QComboBox(this);
    cbReplaceText->setEditable(true);
    cbReplaceText->setInsertPolicy(QComboBox::NoInsert);
    label->setBuddy(cbReplaceText);
    // Row 0 already holds the search text.
    TextRows()->addWidget(label, 1, 0);
    TextRows()->addWidget(cbReplaceText, 1, 1);

    xbPrompt = new QCheckBox(QStringLiteral("&Prompt on replace"), this);
    OptionsBox()->addWidget(xbPrompt);

    btnReplaceAll = new QPushButton(QStringLiteral("Replace &All"), this);
    // Index 1 puts the button between OK and Cancel.
    Buttons()->insertWidget(1, btnReplaceAll);
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] { done(ReplaceAllResult); });
}

void TfrmReplaceTextDialog::SetSearchInfo(const TSearchInfo &info)
{
    TfrmFindTextDialog::SetSearchInfo(info);
    cbReplaceText->setEditText(info.ReplaceWith);
    xbPrompt->setChecked(info.PromptOnReplace);
}

void TfrmReplaceTextDialog::GetSearchInfo(TSearchInfo &info) const
{
    TfrmFindTextDialog::GetSearchInfo(info);
    info.ReplaceWith = cbReplaceText->currentText();
    info.PromptOnReplace = xbPrompt->isChecked();
    // The result is set when the dialog closes, so call this afterwards: OK leaves 1 and Cancel 0,
    // which both give false, while the button's 2 gives true.
    info.ReplaceAll = result() == ReplaceAllResult;
}
