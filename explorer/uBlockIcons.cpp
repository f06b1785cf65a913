/*
 * Draws the icons of the block types with QPainter instead of loading image files. An image index
 * picks a row of kIcons, which names a shape, a colour and an optional letter; drawIcon paints the
 * shape and then the letter over it. BlockIcon gets its two sizes through BlockIconPixmap, which
 * keeps finished pixmaps in Qt's pixmap cache, and BlockIconKind returns the row's text. The
 * drawing helpers share one painter and do not restore its pen or brush, so each sets what it
 * needs before drawing. An index outside the table gives an empty result.
 */
#include "uBlockIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPolygonF>

namespace {

// The shapes the icons are made of. Each is drawn on a 16 × 16 grid and
// scaled, so both icon sizes look alike.
enum class TGlyph {
    // drawGlyph has a case for each of these and no default, so a shape added here without a case
    // there would leave the icon blank apart from its letter.
    Cube, Header, Page, Box, Matrix, Folder, Font, Clamp, Person, Cycle, Table,
    Speaker, Wave, DoorIn, DoorOut, Disk, Picture, Hook, Key, Material, Note,
    ObjectImage, Palette, Palettes, House, Arrows, Script, Scripts, Strips,
    Lips, Text, Checker, Question, Bubble, Layers, Film,
};

// The look of one icon. The rows of kIcons are filled by position, so the order of these fields
// matters. Rows may share shape and colour and differ in the letter alone: the directories are the
// same blue-grey table marked F, C, O, R, S or N.
struct TIconRow {
    TGlyph Glyph;
    QRgb Colour;
    char Letter;  // a mark in the lower right corner, 0 for none
    // Read as Latin-1 by BlockIconKind, so the text must stay within that character set.
    const char *Kind;
};

// Colours of the families, so that related blocks look related.
constexpr QRgb cContainer = 0xFFD9A521;
// A QRgb is laid out as alpha, red, green, blue: 0xFF2E8B3E is opaque with red 46, green 139 and
// blue 62. The leading FF must stay, because QColor::fromRgba takes the alpha from it.
constexpr QRgb cRoom = 0xFF2E8B3E;
constexpr QRgb cImage = 0xFF2F6FC0;
constexpr QRgb cScript = 0xFF8B5A2B;
constexpr QRgb cSound = 0xFFC62828;
constexpr QRgb cMusic = 0xFF7B3FB0;
constexpr QRgb cActor = 0xFFB0307A;
constexpr QRgb cVideo = 0xFF00838F;
constexpr QRgb cDirectory = 0xFF4A6A85;
constexpr QRgb cSave = 0xFF5E6770;
constexpr QRgb cGeneric = 0xFF7A7A7A;
constexpr QRgb cModel = 0xFF6D7F3A;
constexpr QRgb cText = 0xFF303030;
constexpr QRgb cLater = 0xFFD2691E;  // later-engine bitmaps and keys

// One row per icon position of the block type table.
const TIconRow kIcons[kBlockIconCount] = {
    {TGlyph::Cube, cModel, 0, "3D Model"},                        // 0
    {TGlyph::Header, cVideo, 'S', "Video Header"},                // 1
    {TGlyph::Header, cGeneric, 'M', "Maxima"},                    // 2
    {TGlyph::Page, cLater, 'A', "Amiga Data"},                    // 3
    {TGlyph::Box, cRoom, 0, "Walk Boxes"},                        // 4
    {TGlyph::Matrix, cRoom, 0, "Box Matrix"},                     // 5
    {TGlyph::Folder, cContainer, 0, "Container"},                 // 6
    {TGlyph::Header, cScript, 'C', "Code Header"},                // 7
    {TGlyph::Font, cText, 0, "Font"},                             // 8
    {TGlyph::Clamp, cMusic, 0, "Compression Map"},                // 9
    {TGlyph::Header, cActor, 'A', "Actor Header"},                // 10
    {TGlyph::Person, cActor, 0, "Costume"},                       // 11
    {TGlyph::Cycle, cImage, 0, "Colour Cycle"},                   // 12
    {TGlyph::Table, cDirectory, 'F', "Character Set Directory"},  // 13
    {TGlyph::Table, cDirectory, 'C', "Costume Directory"},        // 14
    {TGlyph::Speaker, cSound, 'V', "Voice"},                      // 15
    {TGlyph::Wave, cSound, 0, "Digital Audio"},                   // 16
    {TGlyph::Table, cDirectory, 'O', "Object Directory"},         // 17
    {TGlyph::Table, cDirectory, 'R', "Room Directory"},           // 18
    {TGlyph::Table, cDirectory, 'S', "Script Directory"},         // 19
    {TGlyph::Table, cDirectory, 'N', "Sound Directory"},          // 20
    {TGlyph::DoorIn, cScript, 0, "Entry Script"},                 // 21
    {TGlyph::DoorOut, cScript, 0, "Exit Script"},                 // 22
    {TGlyph::Disk, cSave, 'G', "Savegame Globals"},               // 23
    {TGlyph::Wave, cVideo, 0, "Video Audio"},                     // 24
    {TGlyph::Picture, cImage, 0, "Image"},                        // 25
    {TGlyph::Header, cImage, 'I', "Image Header"},                // 26
    {TGlyph::Hook, cSound, 0, "Sound Marker"},                    // 27
    {TGlyph::Key, cModel, 0, "Animation Keys"},                   // 28
    {TGlyph::Table, cSound, 'M', "Sound Map"},                    // 29
    {TGlyph::Material, cModel, 0, "Material"},                    // 30
    {TGlyph::Note, cMusic, 0, "MIDI Music"},                      // 31
    {TGlyph::Picture, cVideo, 'F', "Video Frame Object"},         // 32
    {TGlyph::ObjectImage, cImage, 0, "Object Image"},             // 33
    {TGlyph::Palette, cImage, 0, "Palette"},                      // 34
    {TGlyph::Header, cRoom, 'R', "Room Header"},                  // 35
    {TGlyph::Header, cImage, 'R', "Room Image Header"},           // 36
    {TGlyph::Picture, cRoom, 0, "Room Image"},                    // 37
    {TGlyph::House, cRoom, 0, "Room"},                            // 38
    {TGlyph::Disk, cSave, 0, "Savegame"},                         // 39
    {TGlyph::Arrows, cRoom, 0, "Scaling"},                        // 40
    {TGlyph::Script, cScript, 0, "Script"},                       // 41
    {TGlyph::Strips, cImage, 0, "Pixel Map"},                     // 42
    {TGlyph::Lips, cActor, 0, "Lip Sync"},                        // 43
    {TGlyph::Table, cGeneric, 0, "Table"},                        // 44
    {TGlyph::Text, cText, 0, "Text"},                             // 45
    {TGlyph::Checker, cImage, 0, "Transparency"},                 // 46
    {TGlyph::Question, cGeneric, 0, "Data"},                      // 47
    {TGlyph::Disk, cSave, 'U', "Savegame Usage"},                 // 48
    {TGlyph::Disk, cSave, 'V', "Savegame Variables"},             // 49
    {TGlyph::Bubble, cScript, 0, "Verbs"},                        // 50
    {TGlyph::Header, cSound, 'F', "Sound Format"},                // 51
    {TGlyph::Layers, cText, 0, "Z-Plane"},                        // 52
    {TGlyph::Picture, cLater, 0, "Bitmap"},                       // 53
    {TGlyph::Key, cLater, 0, "Keyframe"},                         // 54
    {TGlyph::Film, cVideo, 0, "Video"},                           // 55
    {TGlyph::Palettes, cImage, 0, "Palettes"},                    // 56
    {TGlyph::Scripts, cScript, 0, "Scripts"},                     // 57
    {TGlyph::Folder, cRoom, 0, "Room Container"},                 // 58
    {TGlyph::Speaker, cSound, 0, "Sound"},                        // 59
    {TGlyph::Folder, cGeneric, 'W', "Wrapper"},                   // 60
};

// The factor is a percentage of the brightness: 130 turns the grey 122 of cGeneric into about 159.
// A colour that would pass full brightness loses saturation instead, so strong colours turn pale
// rather than stop changing.
QColor lighter(QRgb colour, int factor = 160) { return QColor::fromRgba(colour).lighter(factor); }
// Divides the brightness by the percentage: 150 turns the grey 122 into about 81. A factor below
// 100 has the opposite effect and lightens.
QColor darker(QRgb colour, int factor = 150) { return QColor::fromRgba(colour).darker(factor); }

// Sets the pen and brush but draws nothing. A caller that wants another fill changes the brush
// afterwards and keeps the outline pen.
void outlined(QPainter &p, QRgb colour)
{
    p.setPen(QPen(darker(colour), 1.0));
    p.setBrush(lighter(colour, 130));
}

// A sheet with a folded corner, within 3 to 13 across and 1.5 to 14.5 down before the shift. The
// shift lets Scripts lay two sheets over each other; the fold lines have to move by the same
// amount as the outline.
void drawPage(QPainter &p, QRgb colour, qreal dx = 0, qreal dy = 0)
{
    QPolygonF page({{3 + dx, 1.5 + dy}, {10 + dx, 1.5 + dy}, {13 + dx, 4.5 + dy},
                    {13 + dx, 14.5 + dy}, {3 + dx, 14.5 + dy}});
    p.setPen(QPen(darker(colour), 1.0));
    p.setBrush(QColor(250, 250, 245));
    p.drawPolygon(page);
    p.drawLine(QPointF(10 + dx, 1.5 + dy), QPointF(10 + dx, 4.5 + dy));
    p.drawLine(QPointF(10 + dx, 4.5 + dy), QPointF(13 + dx, 4.5 + dy));
}

// Imitates lines of writing. Lines with an odd index end 2 units early for a ragged right edge:
// from drawScript, without a shift, four lines lie at heights 6, 8.5, 11 and 13.5 and end at 11,
// 9, 11 and 9.
void drawLines(QPainter &p, QRgb colour, qreal left, qreal right, qreal top, int count, qreal step = 2.5)
{
    p.setPen(QPen(QColor::fromRgba(colour), 1.2));
    for (int i = 0; i < count; ++i) {
        const qreal y = top + i * step;
        const qreal end = (i % 2) ? right - 2 : right;
        p.drawLine(QPointF(left, y), QPointF(end, y));
    }
}

// Hills and sun are placed by fractions of the rectangle, so the smaller frame of ObjectImage
// shows the same scene. In the 13 by 11 frame at (1.5, 2.5) the sun's centre lies at (11.25,
// 5.58). Its radius stays 1.4 whatever the frame size.
void drawPictureFrame(QPainter &p, QRgb colour, QRectF r)
{
    p.setPen(QPen(darker(colour), 1.0));
    p.setBrush(lighter(colour, 175));
    p.drawRect(r);
    // hills and a sun: the common sign of a picture
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(colour));
    // The half-unit inset keeps the hills off the inner half of the frame's outline, which is one
    // unit wide.
    QPolygonF hills({{r.left() + 0.5, r.bottom() - 0.5}, {r.left() + r.width() * 0.35, r.top() + r.height() * 0.45},
                     {r.left() + r.width() * 0.55, r.top() + r.height() * 0.7},
                     {r.left() + r.width() * 0.75, r.top() + r.height() * 0.5}, {r.right() - 0.5, r.bottom() - 0.5}});
    p.drawPolygon(hills);
    p.setBrush(QColor(255, 200, 40));
    p.drawEllipse(QPointF(r.right() - r.width() * 0.25, r.top() + r.height() * 0.28), 1.4, 1.4);
}

// Paints fixed swatches, so the Palette icon does not show the colour of its row at all.
void drawPaletteGrid(QPainter &p, QRectF r)
{
    static const QRgb swatches[9] = {0xFFE53935, 0xFFFDD835, 0xFF43A047, 0xFF1E88E5, 0xFF8E24AA,
                                     0xFFFB8C00, 0xFF00ACC1, 0xFF6D4C41, 0xFFFFFFFF};
    const qreal w = r.width() / 3, h = r.height() / 3;
    p.setPen(QPen(QColor(40, 40, 40), 0.6));
    for (int i = 0; i < 9; ++i) {
        p.setBrush(QColor::fromRgba(swatches[i]));
        // Remainder gives the column and integer division the row: swatch 5 goes to column 2, row
        // 1, which in the 12 by 12 grid at (2, 2) is the cell at (10, 6).
        p.drawRect(QRectF(r.left() + (i % 3) * w, r.top() + (i / 3) * h, w, h));
    }
}

// The back with its tab is painted first and the lighter front over it from height 7 down, so a
// strip of the back stays visible.
void drawFolder(QPainter &p, QRgb colour)
{
    QPainterPath path;
    path.moveTo(1.5, 4);
    path.lineTo(6, 4);
    path.lineTo(7.5, 5.5);
    path.lineTo(14.5, 5.5);
    path.lineTo(14.5, 13.5);
    path.lineTo(1.5, 13.5);
    path.closeSubpath();
    p.setPen(QPen(darker(colour), 1.0));
    p.setBrush(QColor::fromRgba(colour));
    p.drawPath(path);
    p.setBrush(lighter(colour, 125));
    p.drawRect(QRectF(1.5, 7, 13, 6.5));
}

void drawSpeaker(QPainter &p, QRgb colour)
{
    outlined(p, colour);
    QPolygonF cone({{2, 6}, {5, 6}, {9, 2.5}, {9, 13.5}, {5, 10}, {2, 10}});
    p.setBrush(QColor::fromRgba(colour));
    p.drawPolygon(cone);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(darker(colour), 1.2));
    // Arc angles count in sixteenths of a degree, hence the factor 16. Starting at -60 and
    // spanning 120 centres the arc on the right-hand side, so both sound waves open away from the
    // cone.
    p.drawArc(QRectF(8, 5, 4, 6), -60 * 16, 120 * 16);
    p.drawArc(QRectF(8, 2.5, 7, 11), -60 * 16, 120 * 16);
}

void drawWave(QPainter &p, QRgb colour)
{
    p.setPen(QPen(darker(colour), 1.0));
    p.setBrush(lighter(colour, 185));
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
    QPainterPath wave;
    wave.moveTo(2.5, 8);
    // Offsets from the middle line at 8, where negative goes up. Eight points at steps of 1.4 run
    // from 3.5 to 13.3, just short of the end point at 13.5; a further point would need a smaller
    // step as well as a larger loop bound.
    const qreal heights[] = {-3, 4, -5, 3, -2, 4, -3, 1};
    for (int i = 0; i < 8; ++i)
        wave.lineTo(3.5 + i * 1.4, 8 + heights[i]);
    wave.lineTo(13.5, 8);
    p.setPen(QPen(QColor::fromRgba(colour), 1.2));
    // drawPath fills even an open path, so without this the panel's brush would colour the areas
    // between the curve and its closing line.
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
}

// The shoulder curve peaks at 7.75 and the head ends at 6.6, so a small gap separates them. The
// head has a fixed skin tone; the row's colour shows in the body and the outline.
void drawPerson(QPainter &p, QRgb colour)
{
    outlined(p, colour);
    p.setBrush(QColor(240, 200, 160));
    p.drawEllipse(QPointF(8, 4), 2.6, 2.6);
    p.setBrush(QColor::fromRgba(colour));
    QPainterPath body;
    body.moveTo(3, 15);
    body.lineTo(4, 9);
    body.quadTo(8, 6.5, 12, 9);
    body.lineTo(13, 15);
    body.closeSubpath();
    p.drawPath(body);
}

// The roof is a fixed red; the row's colour appears in the walls and the door. The door comes last
// because it lies on the wall.
void drawHouse(QPainter &p, QRgb colour)
{
    p.setPen(QPen(darker(colour), 1.0));
    p.setBrush(QColor(200, 60, 40));
    p.drawPolygon(QPolygonF({{1, 8}, {8, 1.5}, {15, 8}}));
    p.setBrush(lighter(colour, 140));
    p.drawRect(QRectF(3, 8, 10, 6.5));
    p.setBrush(QColor::fromRgba(colour));
    p.drawRect(QRectF(6.5, 10, 3, 4.5));
}

// The picture areas span 5.3 to 10.7, between the hole columns that end at 4.4 and begin at 11.6.
// The fifth pair of holes ends at 13.6, still inside the strip's lower edge at 14.5.
void drawFilm(QPainter &p, QRgb colour)
{
    p.setPen(QPen(QColor(20, 20, 20), 1.0));
    p.setBrush(QColor(45, 45, 45));
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 5; ++i) {
        p.drawRect(QRectF(3.2, 2.4 + i * 2.5, 1.2, 1.2));
        p.drawRect(QRectF(11.6, 2.4 + i * 2.5, 1.2, 1.2));
    }
    p.setBrush(lighter(colour, 150));
    p.drawRect(QRectF(5.3, 2.5, 5.4, 5));
    p.drawRect(QRectF(5.3, 8.5, 5.4, 5));
}

// Edges at half units suit the 16-pixel size: a pen one unit wide centred on 1.5 covers exactly
// the pixel from 1 to 2 and stays sharp despite antialiasing.
void drawTable(QPainter &p, QRgb colour)
{
    p.setPen(QPen(darker(colour), 1.0));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(QColor::fromRgba(colour));
    p.drawRect(QRectF(1.5, 2.5, 13, 3));
    p.setPen(QPen(lighter(colour, 110), 0.8));
    p.drawLine(QPointF(6, 5.5), QPointF(6, 13.5));
    for (qreal y : {8.0, 10.5})
        p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
}

void drawHeader(QPainter &p, QRgb colour)
{
    p.setPen(QPen(darker(colour), 1.0));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(QRectF(1.5, 3, 13, 10), 1.5, 1.5);
    p.setBrush(QColor::fromRgba(colour));
    p.drawRect(QRectF(1.5, 3, 13, 3.5));
    // drawLines takes a QRgb, so the darkened QColor is converted back first.
    drawLines(p, darker(colour).rgba(), 3.5, 10, 8.5, 2, 2.5);
}

void drawScript(QPainter &p, QRgb colour, qreal dx = 0, qreal dy = 0)
{
    drawPage(p, colour, dx, dy);
    drawLines(p, colour, 5 + dx, 11 + dx, 6 + dy, 4);
}

// The size is in grid units, since the painter's scale applies to text as well. Font pixel sizes
// are whole numbers of at least 1, so the letter mark's 6.2 becomes 6 before scaling.
void drawText(QPainter &p, QRgb colour, const QString &text, QRectF r, qreal pixelSize, bool bold)
{
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setBold(bold);
    p.setFont(font);
    p.setPen(QColor::fromRgba(colour));
    p.drawText(r, Qt::AlignCenter, text);
}

// Paints one shape on the 16 by 16 grid. Within a case the order is from back to front, as later
// calls cover earlier ones.
void drawGlyph(QPainter &p, const TIconRow &row)
{
    const QRgb c = row.Colour;
    switch (row.Glyph) {
    // Three faces meet at (8, 7.5). Light top, plain left and dark right make it look solid, lit
    // from above.
    case TGlyph::Cube: {
        p.setPen(QPen(darker(c), 1.0));
        p.setBrush(lighter(c, 150));
        p.drawPolygon(QPolygonF({{8, 1.5}, {14, 4.5}, {8, 7.5}, {2, 4.5}}));
        p.setBrush(QColor::fromRgba(c));
        p.drawPolygon(QPolygonF({{2, 4.5}, {8, 7.5}, {8, 14.5}, {2, 11.5}}));
        p.setBrush(darker(c, 120));
        p.drawPolygon(QPolygonF({{14, 4.5}, {8, 7.5}, {8, 14.5}, {14, 11.5}}));
        break;
    }
    case TGlyph::Header:
        drawHeader(p, c);
        break;
    case TGlyph::Page:
        drawPage(p, c);
        break;
    case TGlyph::Box:
        p.setPen(QPen(QColor::fromRgba(c), 1.4));
        p.setBrush(lighter(c, 170));
        p.drawPolygon(QPolygonF({{3, 4}, {13, 3}, {14.5, 12.5}, {1.5, 13}}));
        p.setBrush(QColor::fromRgba(c));
        // These are the polygon's corners again, so moving one means changing both lists.
        for (QPointF corner : {QPointF(3, 4), QPointF(13, 3), QPointF(14.5, 12.5), QPointF(1.5, 13)})
            p.drawEllipse(corner, 1.2, 1.2);
        break;
    case TGlyph::Matrix:
        p.setPen(QPen(darker(c), 0.8));
        for (int i = 0; i < 16; ++i) {
            // Fills 8 of the 16 cells: the diagonal 0, 5, 10, 15 and the cells 1, 4, 7, 10, 13,
            // with 10 in both. The pattern mirrors across the diagonal.
            p.setBrush((i % 5 == 0 || i % 3 == 1) ? QColor::fromRgba(c) : lighter(c, 180));
            p.drawRect(QRectF(1.5 + (i % 4) * 3.3, 1.5 + (i / 4) * 3.3, 3.3, 3.3));
        }
        break;
    case TGlyph::Folder:
        drawFolder(p, c);
        break;
    case TGlyph::Font:
        drawText(p, c, QStringLiteral("A"), QRectF(0, 0, 11, 16), 14, true);
        // A factor of 60 lightens here, which sets the small letter off from the large one where
        // they come close: the grey 48 of cText becomes about 80.
        drawText(p, darker(c, 60).rgba(), QStringLiteral("a"), QRectF(8, 5, 8, 11), 9, true);
        break;
    case TGlyph::Clamp:
        p.setPen(QPen(darker(c), 1.0));
        p.setBrush(lighter(c, 150));
        p.drawRect(QRectF(4.5, 1.5, 7, 13));
        p.setBrush(QColor::fromRgba(c));
        p.drawRect(QRectF(1.5, 6, 13, 4));
        p.setPen(QPen(Qt::white, 0.8));
        for (qreal x : {4.0, 6.5, 9.0, 11.5})
            p.drawLine(QPointF(x, 6.5), QPointF(x, 9.5));
        break;
    case TGlyph::Person:
        drawPerson(p, c);
        break;
    case TGlyph::Cycle: {
        static const QRgb arcs[4] = {0xFFE53935, 0xFFFDD835, 0xFF43A047, 0xFF1E88E5};
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 4; ++i) {
            // The arcs span 70 degrees of each quarter, leaving gaps of 20. The default square
            // caps would add 1.2 units at both ends, about 12 degrees each at this radius, and
            // close the gaps.
            p.setPen(QPen(QColor::fromRgba(arcs[i]), 2.4, Qt::SolidLine, Qt::FlatCap));
            p.drawArc(QRectF(2.5, 2.5, 11, 11), i * 90 * 16 + 10 * 16, 70 * 16);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(c));
        p.drawPolygon(QPolygonF({{13.5, 5.5}, {15.5, 9}, {11.5, 9}}));
        break;
    }
    case TGlyph::Table:
        drawTable(p, c);
        break;
    case TGlyph::Speaker:
        drawSpeaker(p, c);
        break;
    case TGlyph::Wave:
        drawWave(p, c);
        break;
    case TGlyph::DoorIn:
    case TGlyph::DoorOut: {
        p.setPen(QPen(darker(c), 1.0));
        p.setBrush(lighter(c, 150));
        p.drawRect(QRectF(8.5, 1.5, 6, 13));
        p.setBrush(QColor::fromRgba(c));
        p.drawEllipse(QPointF(10, 8), 0.8, 0.8);
        // Both doors share the shaft of the arrow. The green head has its tip at 8, against the
        // door, and the red one at 0.5, pointing away from it.
        const bool in = row.Glyph == TGlyph::DoorIn;
        const QColor arrow = in ? QColor(46, 139, 62) : QColor(198, 40, 40);
        p.setPen(QPen(arrow, 1.8));
        p.drawLine(QPointF(1.5, 8), QPointF(7, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(arrow);
        if (in)
            p.drawPolygon(QPolygonF({{8, 8}, {5, 5}, {5, 11}}));
        else
            p.drawPolygon(QPolygonF({{0.5, 8}, {3.5, 5}, {3.5, 11}}));
        break;
    }
    case TGlyph::Disk:
        p.setPen(QPen(darker(c), 1.0));
        p.setBrush(QColor::fromRgba(c));
        p.drawPolygon(QPolygonF({{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}}));
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(QRectF(4, 1.5, 7, 4.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 8.5, 9, 6));
        break;
    case TGlyph::Picture:
        drawPictureFrame(p, c, QRectF(1.5, 2.5, 13, 11));
        break;
    case TGlyph::Hook:
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.drawLine(QPointF(3.5, 1.5), QPointF(3.5, 14.5));
        p.setPen(QPen(darker(c), 0.8));
        p.setBrush(QColor::fromRgba(c));
        p.drawPolygon(QPolygonF({{4, 2}, {14, 4.5}, {4, 8}}));
        break;
    case TGlyph::Key:
        p.setPen(QPen(darker(c), 1.0));
        p.setBrush(QColor::fromRgba(c));
        p.drawPolygon(QPolygonF({{8, 1.5}, {14.5, 8}, {8, 14.5}, {1.5, 8}}));
        p.setBrush(lighter(c, 170));
        p.drawPolygon(QPolygonF({{8, 5}, {11, 8}, {8, 11}, {5, 8}}));
        break;
    case TGlyph::Material: {
        // The gradient starts up and left of the ball's centre at (8, 8), which puts the highlight
        // there. Points farther than 8 units from it, at the lower right rim, keep the last and
        // darkest colour.
        QRadialGradient shade(QPointF(6, 6), 8);
        shade.setColorAt(0, Qt::white);
        shade.setColorAt(0.4, lighter(c, 130));
        shade.setColorAt(1, darker(c, 160));
        p.setPen(QPen(darker(c), 0.8));
        p.setBrush(shade);
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        break;
    }
    case TGlyph::Note:
        p.setPen(QPen(QColor::fromRgba(c), 1.4));
        p.drawLine(QPointF(6.5, 12), QPointF(6.5, 2.5));
        p.drawLine(QPointF(13.5, 10.5), QPointF(13.5, 1.5));
        p.setPen(QPen(QColor::fromRgba(c), 2.2));
        p.drawLine(QPointF(6.5, 2.5), QPointF(13.5, 1.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(c));
        p.drawEllipse(QPointF(4.5, 12.5), 2.4, 1.9);
        p.drawEllipse(QPointF(11.5, 11), 2.4, 1.9);
        break;
    case TGlyph::ObjectImage:
        // The frame is smaller than in Picture to leave the lower right corner for the star, which
        // overlaps it slightly.
        drawPictureFrame(p, c, QRectF(1.5, 1.5, 10, 9));
        p.setPen(QPen(QColor(120, 80, 20), 1.0));
        p.setBrush(QColor(235, 180, 60));
        p.drawPolygon(QPolygonF({{11.5, 7}, {13, 10.5}, {15.5, 11}, {13.5, 13}, {14, 15.5},
                                 {11.5, 14}, {9, 15.5}, {9.5, 13}, {7.5, 11}, {10, 10.5}}));
        break;
    case TGlyph::Palette:
        drawPaletteGrid(p, QRectF(2, 2, 12, 12));
        break;
    case TGlyph::Palettes:
        p.setPen(QPen(QColor(40, 40, 40), 0.6));
        p.setBrush(lighter(c, 150));
        p.drawRect(QRectF(5, 1.5, 9.5, 9.5));
        // Painted after the plain sheet, so the grid appears to lie in front of a second palette.
        drawPaletteGrid(p, QRectF(1.5, 5, 9.5, 9.5));
        break;
    case TGlyph::House:
        drawHouse(p, c);
        break;
    case TGlyph::Arrows:
        p.setPen(QPen(QColor::fromRgba(c), 1.4));
        p.drawLine(QPointF(3, 13), QPointF(13, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(c));
        p.drawPolygon(QPolygonF({{14.5, 1.5}, {13.5, 7}, {9, 2.5}}));
        p.drawPolygon(QPolygonF({{1.5, 14.5}, {2.5, 9}, {7, 13.5}}));
        p.setPen(QPen(darker(c), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 1.5, 5, 5));
        break;
    case TGlyph::Script:
        drawScript(p, c);
        break;
    case TGlyph::Scripts:
        // The rear sheet goes up and right, the front one down and left over it. With these shifts
        // the pair spans 1.5 to 14.5 across and 0.5 to 15.5 down, so larger ones would soon leave
        // the grid.
        drawScript(p, c, 1.5, -1);
        drawScript(p, c, -1.5, 1);
        break;
    case TGlyph::Strips: {
        static const QRgb strips[5] = {0xFF1E88E5, 0xFF43A047, 0xFFFDD835, 0xFFFB8C00, 0xFF8E24AA};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 5; ++i) {
            p.setBrush(QColor::fromRgba(strips[i]));
            // Five strips of 2.6 fill the outline's width of 13 exactly. The outline is drawn
            // afterwards without a fill, or it would hide them.
            p.drawRect(QRectF(1.5 + i * 2.6, 2.5, 2.6, 11));
        }
        p.setPen(QPen(darker(c), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        break;
    }
    case TGlyph::Lips: {
        QPainterPath lips;
        lips.moveTo(1.5, 8);
        lips.cubicTo(4, 3.5, 6.5, 4.5, 8, 6);
        lips.cubicTo(9.5, 4.5, 12, 3.5, 14.5, 8);
        lips.cubicTo(11, 13.5, 5, 13.5, 1.5, 8);
        p.setPen(QPen(darker(c), 1.0));
        p.setBrush(QColor(220, 50, 90));
        p.drawPath(lips);
        p.setPen(QPen(darker(c, 200), 0.8));
        p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
        break;
    }
    case TGlyph::Text:
        drawPage(p, c);
        drawText(p, c, QStringLiteral("T"), QRectF(3, 3, 10, 11), 10, true);
        break;
    case TGlyph::Checker:
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 16; ++i) {
            // The parity of row plus column picks the shade: cell 5 is row 1, column 1, an even
            // sum, and so grey.
            p.setBrush(((i / 4 + i % 4) % 2) ? QColor(255, 255, 255) : QColor(170, 170, 170));
            p.drawRect(QRectF(1.5 + (i % 4) * 3.25, 1.5 + (i / 4) * 3.25, 3.25, 3.25));
        }
        p.setPen(QPen(darker(c), 1.0));
        // An alpha of 110 out of 255 lets the checks show through the disc.
        p.setBrush(QColor(30, 136, 229, 110));
        p.drawEllipse(QPointF(8, 8), 4.5, 4.5);
        break;
    case TGlyph::Question:
        drawPage(p, c);
        drawText(p, c, QStringLiteral("?"), QRectF(3, 3, 10, 11), 10, true);
        break;
    case TGlyph::Bubble: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(1.5, 1.5, 13, 9), 3, 3);
        QPainterPath tail;
        tail.addPolygon(QPolygonF({{4, 9}, {3.5, 14.5}, {8, 9}}));
        p.setPen(QPen(darker(c), 1.0));
        p.setBrush(lighter(c, 175));
        // The tail starts inside the bubble, at 9 against its lower edge at 10.5. Uniting the two
        // paths gives a single outline without a line across the joint.
        p.drawPath(bubble.united(tail));
        drawLines(p, c, 4, 12, 4.5, 2, 2.5);
        break;
    }
    case TGlyph::Layers:
        // Counts down so that the lowest sheet is painted first and the white one ends on top. The
        // greys are 170 for the lowest and 130 for the middle one.
        for (int i = 2; i >= 0; --i) {
            p.setPen(QPen(QColor(20, 20, 20), 0.8));
            p.setBrush(i == 0 ? QColor(250, 250, 250) : QColor(90 + i * 40, 90 + i * 40, 90 + i * 40));
            p.drawPolygon(QPolygonF({{1.5, 6.0 + i * 2.5}, {8, 3.0 + i * 2.5}, {14.5, 6.0 + i * 2.5},
                                     {8, 9.0 + i * 2.5}}));
        }
        break;
    case TGlyph::Film:
        drawFilm(p, c);
        break;
    }
}

void drawLetter(QPainter &p, const TIconRow &row)
{
    // This tests for the character code 0, not the digit, so a '0' would be drawn.
    if (!row.Letter)
        return;
    // Covers the lower right corner up to the grid's edge at 16. The white plate keeps the letter
    // readable over any shape, at the price of hiding what lies beneath.
    const QRectF mark(9.5, 9.5, 6.5, 6.5);
    p.setPen(QPen(darker(row.Colour, 200), 0.6));
    p.setBrush(Qt::white);
    p.drawRoundedRect(mark, 1.2, 1.2);
    drawText(p, darker(row.Colour, 130).rgba(), QString(QLatin1Char(row.Letter)), mark, 6.2, true);
}

QPixmap drawIcon(int imageIndex, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn; the areas
    // around the shape stay transparent.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // All drawing after this is in grid units: at size 32 the factor is 2, and an edge at 1.5
    // lands on pixel 3.
    p.scale(size / 16.0, size / 16.0);
    // The index is not checked here; BlockIconPixmap has done so before calling.
    const TIconRow &row = kIcons[imageIndex];
    drawGlyph(p, row);
    drawLetter(p, row);
    return pixmap;
}

// The common guard of the three public functions. It refuses negative numbers as well, so a
// caller's -1 does not reach the table.
bool validIndex(int imageIndex) { return imageIndex >= 0 && imageIndex < kBlockIconCount; }

}  // namespace

QPixmap BlockIconPixmap(int imageIndex, int size)
{
    if (!validIndex(imageIndex) || size <= 0)
        return {};
    // Qt's own cache: it is emptied with the application, never after it.
    const QString key = QStringLiteral("dvBlockIcon:%1:%2").arg(imageIndex).arg(size);
    QPixmap pixmap;
    // The cache may drop entries when it is full, so a miss can also happen for an icon drawn
    // earlier, which is then drawn again. The key holds index and size, as in dvBlockIcon:38:16,
    // so sizes do not replace each other.
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = drawIcon(imageIndex, size);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

QIcon BlockIcon(int imageIndex)
{
    if (!validIndex(imageIndex))
        return {};
    QIcon icon;
    // Both sizes are drawn separately, so the view gets a sharp pixmap for either instead of one
    // scaled from the other.
    icon.addPixmap(BlockIconPixmap(imageIndex, kSmallBlockIconSize));
    icon.addPixmap(BlockIconPixmap(imageIndex, kBigBlockIconSize));
    return icon;
}

// An index outside the table gives an empty string, so callers can tell it from a real kind
// without checking the range themselves.
QString BlockIconKind(int imageIndex)
{
    return validIndex(imageIndex) ? QString::fromLatin1(kIcons[imageIndex].Kind) : QString();
}
