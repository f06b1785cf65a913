/*
 * Paints the program's logo and tool bar icons with QPainter, so no image files are needed for
 * them. The logo is layered from back to front: sky, moon, sea, reflection, block tree, then the
 * two lines of text. For icons, ToolIcon() asks the desktop theme first and supplies a drawn 24x24
 * picture as the fallback. Pixmaps are involved throughout, so the application object must exist
 * before these functions are called.
 */
#include "uArtwork.h"

#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPainterPath>

namespace {
// A small tree of blocks, the program's emblem.
void DrawBlockTree(QPainter &p, const QRectF &area)
{
    // All sizes derive from a seventh of the height. DrawLogo() passes a height of 140, so a unit
    // is 20 and the trunk runs from y = 60 to 160.
    const qreal unit = area.height() / 7;
    const QColor colours[] = {QColor(0xE0, 0xB0, 0x40), QColor(0x50, 0xA0, 0xE0), QColor(0x70, 0xC0, 0x70),
                              QColor(0xD0, 0x60, 0x60)};
    p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), unit / 6));
    const qreal x0 = area.left() + unit / 2;
    p.drawLine(QPointF(x0, area.top() + unit), QPointF(x0, area.top() + 6 * unit));
    for (int i = 0; i < 4; ++i) {
        // Rows are one and a half units apart, which leaves half a unit between boxes. With top 40
        // and unit 20 the centres fall at y = 70, 100, 130 and 160, so the trunk ends exactly at
        // the last row.
        const qreal y = area.top() + (1.5 + i * 1.5) * unit;
        if (i > 0)
            p.drawLine(QPointF(x0, y), QPointF(x0 + unit, y));
        p.setBrush(colours[i]);
        // Child boxes start one unit further right and are narrower by the same amount, so all
        // right edges line up: 36 + 120 and 56 + 100 both give 156.
        const qreal indent = i == 0 ? 0 : unit;
        p.drawRoundedRect(QRectF(area.left() + indent, y - unit / 2, area.width() - indent, unit), unit / 4, unit / 4);
    }
}
}  // namespace

QPixmap DrawLogo()
{
    QPixmap logo(400, 300);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(0x10, 0x18, 0x40));
    sky.setColorAt(1, QColor(0x02, 0x04, 0x10));
    // A new pixmap has undefined contents, so this fill must cover all of it before anything else
    // is drawn.
    p.fillRect(logo.rect(), sky);
    // A moon over the sea, as on the first night of an adventure.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF0, 0xE8, 0xC0));
    p.drawEllipse(QPointF(320, 70), 34, 34);
    p.setBrush(QColor(0x06, 0x20, 0x38));
    p.drawRect(0, 200, 400, 100);
    p.setPen(QPen(QColor(0xF0, 0xE8, 0xC0, 90), 2));
    // Each streak is 12 pixels wider and 6 lower than the one before: x 330 to 370 at y = 206, 324
    // to 376 at 212, 318 to 382 at 218. The pen's alpha of 90 lets the sea show through.
    for (int i = 0; i < 3; ++i)
        p.drawLine(330 - i * 6, 206 + i * 6, 370 + i * 6, 206 + i * 6);
    DrawBlockTree(p, QRectF(36, 40, 120, 140));
    QFont title(QStringLiteral("Serif"));
    // Pixel sizes, unlike point sizes, do not vary with the screen's DPI, so the text keeps its
    // proportion to the fixed 400x300 picture.
    title.setPixelSize(54);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0xF4, 0xD0, 0x60));
    p.drawText(QRectF(0, 196, 400, 64), Qt::AlignCenter, QStringLiteral("Delvorin"));
    QFont sub(QStringLiteral("Sans"));
    sub.setPixelSize(14);
    p.setFont(sub);
    p.setPen(QColor(0xC0, 0xD0, 0xE0));
    p.drawText(QRectF(0, 256, 400, 24), Qt::AlignCenter, QStringLiteral("explorer of adventure game resource files"));
    return logo;
}

QIcon DrawnToolIcon(const QString &name)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(0x30, 0x30, 0x30), 1.2);
    p.setPen(outline);
    if (name == u"open") {
        p.setBrush(QColor(0xE8, 0xC0, 0x50));
        // Half-pixel coordinates centre the 1.2 wide outline on a pixel row or column: a line at
        // 7.5 covers 6.9 to 8.1, nearly all of it in pixel 7, and so looks crisp.
        p.drawRect(QRectF(2.5, 7.5, 19, 13));
        p.drawRect(QRectF(2.5, 5.5, 8, 3));
    } else if (name == u"close") {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 2.5, 15, 19));
        p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2.5));
        p.drawLine(8, 8, 16, 16);
        p.drawLine(16, 8, 8, 16);
    } else if (name == u"exit") {
        p.setBrush(QColor(0x90, 0x60, 0x30));
        p.drawRect(QRectF(4.5, 2.5, 11, 19));
        p.setPen(QPen(QColor(0x20, 0x80, 0x20), 2.5));
        p.drawLine(12, 12, 21, 12);
        p.drawLine(18, 9, 21, 12);
        p.drawLine(18, 15, 21, 12);
    } else if (name == u"hex") {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 3.5, 21, 17));
        QFont f(QStringLiteral("Monospace"));
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(1, 3, 22, 18), Qt::AlignCenter, QStringLiteral("0F"));
    } else if (name == u"dump") {
        p.setBrush(QColor(0x60, 0x90, 0xD0));
        p.drawRect(QRectF(3.5, 3.5, 17, 17));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7.5, 3.5, 9, 6));
        p.drawLine(12, 12, 12, 19);
        p.drawLine(9, 16, 12, 19);
        p.drawLine(15, 16, 12, 19);
    } else if (name == u"options") {
        p.setBrush(QColor(0xA0, 0xA0, 0xA0));
        p.drawEllipse(QRectF(4.5, 4.5, 15, 15));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(9, 9, 6, 6));
    } else if (name == u"website") {
        p.setBrush(QColor(0x60, 0xA0, 0xE0));
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        // The brush is switched off so that the narrower ellipse adds only an outline and the blue
        // disc stays visible inside it.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(7.5, 2.5, 9, 19));
        p.drawLine(3, 12, 21, 12);
    } else if (name == u"tip") {
        p.setBrush(QColor(0xF8, 0xE0, 0x40));
        p.drawEllipse(QRectF(6.5, 2.5, 11, 12));
        p.setBrush(QColor(0x90, 0x90, 0x90));
        p.drawRect(QRectF(9.5, 15.5, 5, 5));
    } else {
        // Any name without a branch of its own ends up here, "about" among them, and gets a white
        // "i" on a blue disc.
        p.setBrush(QColor(0x30, 0x70, 0xC0));
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        p.setPen(QPen(Qt::white, 2.5));
        p.drawLine(12, 10, 12, 18);
        p.drawPoint(12, 6);
    }
    return QIcon(pixmap);
}

QIcon ToolIcon(const QString &name)
{
    static const QMap<QString, QString> themeNames = {
        {QStringLiteral("open"), QStringLiteral("document-open")},
        {QStringLiteral("close"), QStringLiteral("document-close")},
        {QStringLiteral("exit"), QStringLiteral("application-exit")},
        {QStringLiteral("hex"), QStringLiteral("accessories-text-editor")},
        {QStringLiteral("dump"), QStringLiteral("document-save")},
        {QStringLiteral("options"), QStringLiteral("preferences-system")},
        {QStringLiteral("website"), QStringLiteral("internet-web-browser")},
        {QStringLiteral("tip"), QStringLiteral("dialog-information")},
        {QStringLiteral("about"), QStringLiteral("help-about")},
    };
    // The drawn icon is an argument, so it is painted on every call, even when the theme has a
    // matching icon and it goes unused.
    return QIcon::fromTheme(themeNames.value(name), DrawnToolIcon(name));
}
