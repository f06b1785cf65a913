#pragma once
// A titled panel whose contents fold away when its title is clicked.
#include <QWidget>

class QToolButton;
class QVBoxLayout;

class TCollPanel : public QWidget {
    Q_OBJECT
public:
    explicit TCollPanel(const QString &title, QWidget *parent = nullptr);

    QVBoxLayout *ContentLayout() const { return contentLayout_; }
    bool Collapsed() const;
    void SetCollapsed(bool collapsed);
    QString Title() const;

private:
    QToolButton *header_;
    QWidget *content_;
    QVBoxLayout *contentLayout_;
};
