#pragma once
// The options dialog: the six settings as check boxes in three panels.
#include <QDialog>

class QCheckBox;
class TPreferences;

class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    // The check boxes start from the settings.
    TfrmOptions(TPreferences &prefs, QWidget *parent = nullptr);

    // Copies the check boxes into the settings (what "OK" does).
    void ApplyToPreferences();

    QCheckBox *CheckBox(const QString &caption) const;

    // Runs the dialog; "OK" changes the settings, "Cancel" nothing.
    static bool Execute(TPreferences &prefs, QWidget *parent = nullptr);

private:
    TPreferences &prefs_;
    QCheckBox *xbShowSplash_;
    QCheckBox *xbShowTip_;
    QCheckBox *xbMultiBlocks_;
    QCheckBox *xbTestBigChildren_;
    QCheckBox *xbMultiFiles_;
    QCheckBox *xbExplorerFullPath_;
};
