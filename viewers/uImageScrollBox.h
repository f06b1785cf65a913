#pragma once
// The picture area of the image and video panes: a label at the top left of
// a scroll box that fills the pane.
class QLabel;
class QScrollArea;
class QWidget;

struct TImageScrollBox {
    QScrollArea *Box;
    QLabel *Image;
};

// Lays the scroll box out as the pane's only child.
TImageScrollBox AddImageScrollBox(QWidget *pane);
