/*
 * Builds a modal dialog whose check boxes hold a working copy of the settings: the constructor
 * reads each value once, and nothing is written back until the dialog is accepted. Execute runs
 * the whole cycle, and the accepted signal reaches ApplyToPreferences before exec returns, so its
 * caller finds the settings already changed. The settings object is held by reference and must
 * outlive the dialog.
 */
#include "formOptions.h"

#include "compCollPanel.h"
#include "uPreferences.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// The box is made without a parent and handed over by adding it to the panel's layout. Its object
// name identifies it independently of the caption.
QCheckBox *AddCheckBox(TCollPanel *panel, const QString &caption, const QString &name, bool checked)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(name);
    box->setChecked(checked);
    panel->ContentLayout()->addWidget(box);
    return box;
}
}  // namespace

TfrmOptions::TfrmOptions(TPreferences &prefs, QWidget *parent) : QDialog(parent), prefs_(prefs)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Delvorin Options"));
    auto *layout = new QVBoxLayout(this);

    auto *general = new TCollPanel(QStringLiteral("General"));
    xbShowSplash_ = AddCheckBox(general, QStringLiteral("Show Splash Screen"), QStringLiteral("xbShowSplash"), prefs.ShowSplash);
    xbShowTip_ = AddCheckBox(general, QStringLiteral("Show Tip of the Day at Startup"), QStringLiteral("xbShowTip"),
                             prefs.ShowTip);
    xbMultiBlocks_ = AddCheckBox(general, QStringLiteral("Allow Multiple Open Blocks"), QStringLiteral("xbMultiBlocks"),
                                 prefs.MultiBlocks);
    auto *explorer = new TCollPanel(QStringLiteral("Explorer"));
    xbTestBigChildren_ = AddCheckBox(explorer, QStringLiteral("Large Directory Child Check"),
                                     QStringLiteral("xbTestBigChildren"), prefs.TestBigChildren);
    xbMultiFiles_ = AddCheckBox(explorer, QStringLiteral("Allow Multiple Open Files"), QStringLiteral("xbMultiFiles"),
                                prefs.MultiFiles);
    xbExplorerFullPath_ = AddCheckBox(explorer, QStringLiteral("Full Path in Caption"),
                                      QStringLiteral("xbExplorerFullPath"), prefs.ExplorerFullPath);
    // No "Performance" panel: it would have nothing in it.
    layout->addWidget(general);
    layout->addWidget(explorer);
    layout->addStretch();

    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // QDialog emits accepted only for accept, so Cancel, Escape and closing the window leave the
    // settings untouched.
    connect(this, &QDialog::accepted, this, &TfrmOptions::ApplyToPreferences);
    layout->addWidget(buttons);
    // Comes last so that the size hint counts the panels and the buttons.
    resize(320, sizeHint().height());
}

void TfrmOptions::ApplyToPreferences()
{
    prefs_.ShowSplash = xbShowSplash_->isChecked();
    prefs_.ShowTip = xbShowTip_->isChecked();
    prefs_.MultiBlocks = xbMultiBlocks_->isChecked();
    prefs_.TestBigChildren = xbTestBigChildren_->isChecked();
    prefs_.MultiFiles = xbMultiFiles_->isChecked();
    prefs_.ExplorerFullPath = xbExplorerFullPath_->isChecked();
}

// The search is recursive, so boxes nested in the panels are found. The caption must match in
// full, including case; without a match the result is null.
QCheckBox *TfrmOptions::CheckBox(const QString &caption) const
{
    for (QCheckBox *box : findChildren<QCheckBox *>())
        if (box->text() == caption)
            return box;
    return nullptr;
}

bool TfrmOptions::Execute(TPreferences &prefs, QWidget *parent)
{
    TfrmOptions dialog(prefs, parent);
    // Uses the size set in the constructor: a 320 x 200 dialog has its own centre at (159, 99), so
    // on a screen centred at (960, 540) it moves to (801, 441).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    return dialog.exec() == QDialog::Accepted;
}
