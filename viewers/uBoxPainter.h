#pragma once
// What the box and room viewers share: 32-bit pictures made into bitmaps,
// walk boxes painted as anti-aliased polygons in their colours and alphas,
// and the rows that describe one box in an inspector.
#include "uArgbImage.h"
#include "uBoxDrawing.h"

#include <QColor>
#include <QImage>
#include <QPolygonF>

#include <vector>

class QPainter;
class TDVInspector;

// The picture as a 32-bit ARGB bitmap (the same layout, row by row).
QImage ArgbBitmap(const TArgbImage &image);
QColor ArgbColour(TArgb colour);

// The closed polygon P1, P2, P3, P4 through the centres of the corner pixels.
QPolygonF BoxPolygon(const TBoxRecord &box);
// Fills, then outlines every box in drawing order (the selected one last).
void PaintBoxes(QPainter &painter, const std::vector<TBoxRecord> &boxes, int selected, const TBoxAlphas &alphas);

// Replaces the inspector's rows with those of the box: P1-P4, ZPlane, Flags,
// then ScaleSlot (layout above 7), Scale (above 2), Unknown (above 7).
void ShowBoxRows(TDVInspector &inspector, const TBoxRecord &box, int layout);

