/*
 * Shows one randomly picked hint in a small modal dialog, along with the check box that decides
 * whether hints open at start-up. The constructor builds the widgets and then picks the hint, and
 * Execute() hands the check box state back through its reference parameter. The hint list is a
 * single shared constant, used both for the pick and for the text lookup.
 */
#include "formTipOfDay.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Each text starts in the middle of a sentence, because it continues the group box title "Did You
// know that" after the dots added by SetTip().
const QStringList &TipTexts()
{
    static const QStringList tips = {
        QStringLiteral("you can open several game files at once? Each one gets its own page in the Explorer."),
        QStringLiteral("a block's children are only read when you first expand it, so even the largest resource "
                       "files open in a moment."),
        QStringLiteral("the Informer shows the type, offset and size of the focused block, and one button for "
                       "each way the block can be viewed or saved."),
        QStringLiteral("Delvorin works out the byte key a game file is encoded with (0x00, 0x69 or 0xFF) and "
                       "decodes it for you as it reads."),
        QStringLiteral("bookmarks remember a file, an offset and a block type? Use Bookmarks, Add... on the "
                       "focused block and jump back to it at any time."),
        QStringLiteral("clicking a column header in the Explorer sorts the blocks by that column."),
        QStringLiteral("typing the first letters of a block's name in the Explorer jumps to it."),
        QStringLiteral("the Hex Viewer shows any block byte by byte, with searches and a go-to command."),
        QStringLiteral("File Dump saves the decoded bytes of the focused block to a file of its own."),
        QStringLiteral("you can drag a tool window close to another one and it snaps to its edge."),
        QStringLiteral("starting Delvorin with a file name while it already runs opens the file in the running "
                       "program."),
        QStringLiteral("the fields shown for each block type come from the specification script file, which "
                       "you can change in the Specification Script Editor."),
    };
    return tips;
}

TfrmTipOfDay::TfrmTipOfDay(bool showTip, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTipOfDay"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Did You know that"));
    lbTip_ = new QLabel;
    lbTip_->setObjectName(QStringLiteral("lbTip"));
    // Wrapping lets a long hint run over several lines, and the minimum height keeps room for them
    // when the chosen hint is short.
    lbTip_->setWordWrap(true);
    lbTip_->setMinimumHeight(80);
    lbTip_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    (new QVBoxLayout(group))->addWidget(lbTip_);
    layout->addWidget(group);
    xbShowTip_ = new QCheckBox(QStringLiteral("Show tip at startup"));
    xbShowTip_->setObjectName(QStringLiteral("xbShowTip"));
    xbShowTip_->setChecked(showTip);
    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(xbShowTip_);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
    resize(420, 200);
    // bounded() excludes its upper limit, so twelve hints give an index from 0 to 11. This has to
    // come after lbTip_ is created, since SetTip() writes to it.
    SetTip(static_cast<int>(QRandomGenerator::global()->bounded(TipTexts().size())));
}

// Indexes count from 0: 5 shows "... clicking a column header in the Explorer sorts the blocks by
// that column." QStringList::value() returns an empty string for an index out of range, leaving
// just the dots instead of failing.
void TfrmTipOfDay::SetTip(int index) { lbTip_->setText(QStringLiteral("... ") + TipTexts().value(index)); }

QString TfrmTipOfDay::TipText() const { return lbTip_->text(); }

bool TfrmTipOfDay::ShowTipAtStartup() const { return xbShowTip_->isChecked(); }

// The result of exec() is ignored on purpose of the check box: its state is written back however
// the dialog is closed, by OK, Escape or the title bar.
void TfrmTipOfDay::Execute(bool &showTip, QWidget *parent)
{
    TfrmTipOfDay dialog(showTip, parent);
    dialog.exec();
    showTip = dialog.ShowTipAtStartup();
}
