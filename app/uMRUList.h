#pragma once
// The recently-used file list: files that were open and have been closed,
// newest first, at most eight.
#include <QObject>
#include <QStringList>

class TMRUList : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxItems = 8;
    explicit TMRUList(QObject *parent = nullptr) : QObject(parent) {}

    const QStringList &Items() const { return items_; }
    void Clear();
    // Puts the name at the top (moving it there when listed), dropping the
    // oldest beyond the limit.
    void AddToTop(const QString &name);
    void Remove(const QString &name);

signals:
    void Changed();

private:
    QStringList items_;
};
