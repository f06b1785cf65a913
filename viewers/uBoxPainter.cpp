/*
 * Turns box records and ARGB images into Qt drawings and inspector rows. PaintBoxes takes each
 * box's corners through BoxPolygon and its colours through ArgbColour, while ShowBoxRows lists the
 * fields of a single box.
 */
#include "uBoxPainter.h"

#include "compDVInspector.h"
#include "uFormat.h"

#include <QPainter>

#include <cstring>

QImage ArgbBitmap(const TArgbImage &image)
{
    QImage bitmap(image.Width, image.Height, QImage::Format_ARGB32);
    // The source holds Width pixels a row with no gaps; scanLine finds the bitmap's own row start.
    // The offset is multiplied as size_t so that large images do not overflow an int.
    for (int y = 0; y < image.Height; ++y)
        std::memcpy(bitmap.scanLine(y), image.Pixels.data() + size_t(y) * size_t(image.Width),
                    size_t(image.Width) * sizeof(TArgb));
    return bitmap;
}

QColor ArgbColour(TArgb colour)
{
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour), AlphaOf(colour));
}

QPolygonF BoxPolygon(const TBoxRecord &box)
{
    QPolygonF polygon;
    // Half a pixel moves each corner to the centre of its pixel: (10, 20) becomes (10.5, 20.5).
    for (const TBoxPoint &p : BoxCorners(box))
        polygon << QPointF(p.X + 0.5, p.Y + 0.5);
    return polygon;
}

void PaintBoxes(QPainter &painter, const std::vector<TBoxRecord> &boxes, int selected, const TBoxAlphas &alphas)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // i is an index into boxes, not a place in the drawing order, so it can be compared with
    // selected.
    for (int32_t i : BoxDrawingOrder(int32_t(boxes.size()), selected)) {
        const TBoxRecord &box = boxes[size_t(i)];
        const QPolygonF polygon = BoxPolygon(box);
        // Fill and outline are drawn separately, each with its own colour and alpha.
        painter.setPen(Qt::NoPen);
        painter.setBrush(ArgbColour(BoxFillColour(box, i == selected, alphas)));
        painter.drawPolygon(polygon);
        painter.setPen(QPen(ArgbColour(BoxOutlineColour(box, i == selected, alphas)), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(polygon);
    }
    painter.restore();
}

void ShowBoxRows(TDVInspector &inspector, const TBoxRecord &box, int layout)
{
    auto point = [](int32_t x, int32_t y) { return QString::fromStdString(Format("x: %d , y: %d", {x, y})); };
    auto number = [](int32_t v) { return QString::number(v); };
    inspector.BeginUpdate();
    inspector.Clear();
    inspector.AddRow(QStringLiteral("P1"), point(box.P1X, box.P1Y));
    inspector.AddRow(QStringLiteral("P2"), point(box.P2X, box.P2Y));
    inspector.AddRow(QStringLiteral("P3"), point(box.P3X, box.P3Y));
    inspector.AddRow(QStringLiteral("P4"), point(box.P4X, box.P4Y));
    inspector.AddRow(QStringLiteral("ZPlane"), number(box.ZPlane));
    inspector.AddRow(QStringLiteral("Flags"), number(box.Flags));
    // Layouts up to 2 show six rows, 3 to 7 add Scale, and 8 upwards show all nine.
    if (layout > 7)
        inspector.AddRow(QStringLiteral("ScaleSlot"), number(box.ScaleSlot));
    if (layout > 2)
        inspector.AddRow(QStringLiteral("Scale"), number(box.Scale));
    if (layout > 7)
        inspector.AddRow(QStringLiteral("Unknown"), number(box.Unknown));
    inspector.EndUpdate();
}
