#pragma once
// The tip of the day: one of twelve hints, chosen at random.
#include <QDialog>

class QCheckBox;
class QLabel;

// The twelve tips.
const QStringList &TipTexts();

class TfrmTipOfDay : public QDialog {
    Q_OBJECT
public:
    // The check box starts from showTip.
    TfrmTipOfDay(bool showTip, QWidget *parent = nullptr);

    void SetTip(int index);
    QString TipText() const;  // as shown, with its "... " prefix
    bool ShowTipAtStartup() const;

    // Shows a random tip modally; showTip is read and written back.
    static void Execute(bool &showTip, QWidget *parent = nullptr);

private:
    QLabel *lbTip_;
    QCheckBox *xbShowTip_;
};
