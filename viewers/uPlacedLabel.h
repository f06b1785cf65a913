#pragma once
// Labels placed at fixed positions, as the compression dialogs lay them out.
#include <QLabel>

// A label with that text at (x, y) of parent, named when a name is given.
inline QLabel *PlacedLabel(const QString &text, QWidget *parent, int x, int y, const char *name = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->move(x, y);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}
