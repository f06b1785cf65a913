#pragma once
// Labels placed at fixed positions, as the compression dialogs lay them out.
#include <QLabel>

// A label with that text at (x, y) of parent, named when a name is given,
// as large as its text.
inline QLabel *PlacedLabel(const QString &text, QWidget *parent, int x, int y, const char *name = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

// New text for a placed label, which grows or shrinks to it.
inline void SetPlacedText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}
