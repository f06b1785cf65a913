#pragma once
// The tree view of the explorer: typing searches the visible blocks by the
// start of their displayed name (the Name column, whatever column is
// current), letter case ignored for A-Z; Enter is reported as such.
#include <QElapsedTimer>
#include <QTreeView>

class TBlockTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit TBlockTreeView(QWidget *parent = nullptr);

    void keyboardSearch(const QString &search) override;
    // The text typed so far in the current search.
    const QString &SearchText() const { return typed_; }

    // Whether text begins with prefix, letter case ignored for A-Z only.
    static bool StartsWithNoCase(const QString &text, const QString &prefix);

signals:
    // Enter or Return on the current row.
    void EnterPressed(const QModelIndex &current);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QModelIndex firstVisible() const;
    QModelIndex nextVisible(const QModelIndex &index) const;  // wraps to the first

    QString typed_;
    QElapsedTimer lastKey_;
};
