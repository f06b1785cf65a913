#pragma once
// The explorer's find bar, shown under the tree by Find: the text to find,
// "Next" and "Previous", and what the last search came to. Enter finds the
// next block, Shift+Enter the previous one, Escape closes the bar.
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

class TExplorerFindBar : public QWidget {
    Q_OBJECT
public:
    explicit TExplorerFindBar(QWidget *parent = nullptr);

    // Shows the bar with its text selected, ready to be typed over.
    void Open();
    QString Text() const;
    void SetText(const QString &text);
    // What the last search came to ("Not found"); empty after a plain hit.
    void SetResult(const QString &text);
    QString Result() const;

    QLineEdit *Edit() const { return edFind_; }
    QToolButton *NextButton() const { return btnNext_; }
    QToolButton *PreviousButton() const { return btnPrevious_; }

signals:
    void FindRequested(const QString &text, bool backward);
    void Closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *edFind_;
    QToolButton *btnNext_, *btnPrevious_, *btnClose_;
    QLabel *lbResult_;
};
