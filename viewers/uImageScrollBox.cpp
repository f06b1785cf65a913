/*
 * Gives the pane a margin-free layout around a scroll box that never resizes its label, so the
 * label starts empty and whoever sets a picture must size it.
 */
#include "uImageScrollBox.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

TImageScrollBox AddImageScrollBox(QWidget *pane)
{
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new QScrollArea(pane);
    box->setObjectName(QStringLiteral("sbImage"));
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setWidgetResizable(false);
    auto *image = new QLabel;
    image->setObjectName(QStringLiteral("imgImage"));
    image->resize(0, 0);
    box->setWidget(image);
    layout->addWidget(box);
    return {box, image};
}
