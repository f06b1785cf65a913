#pragma once
// The about box: logo, version, credits and a box of thanks that cycles
// through the acknowledgements. A click anywhere closes it.
#include <QDialog>

class QLabel;
class QTimer;

// The acknowledgements, in the order the box shows them.
const QStringList &Acknowledgements();

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);

    // The acknowledgement being shown, with its "... " prefix.
    QString ThanksText() const;
    int ThanksIndex() const { return index_; }
    // Moves on to the next acknowledgement (what the timer does).
    void NextThanks();

    static void Execute(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showThanks(int index);

    QLabel *lbThanks_;
    QTimer *timer_;
    int index_ = 0;
};
