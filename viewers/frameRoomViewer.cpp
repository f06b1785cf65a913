/*
 * Builds a room picture from four layer images kept in layers_. Load opens a decoder handle, reads
 * the room's contents once and draws the layers; showRoom then stacks the visible ones over white.
 * Later, a setter redraws only the layers that depend on its value before calling showRoom. The
 * background, objects and boxes layers are kept up to date while hidden, so showing them only
 * needs restacking; the z-plane layer exists only while it is switched on.
 */
#include "frameRoomViewer.h"

#include "compPictureView.h"
#include "uBoxPainter.h"
#include "uErrors.h"
#include "uFormat.h"

#include <QPainter>

TfrmeRoomViewer::TfrmeRoomViewer(QWidget *parent) : TfrmeBaseViewer(parent)
{
    imgRoom = AddPictureView(this, MinZoom, MaxZoom);
    imgRoom->setObjectName(QStringLiteral("imgRoom"));
}

// The handle is closed by Unload, when the pane closes; at shutdown the
// decoders may be gone before the frames.
TfrmeRoomViewer::~TfrmeRoomViewer() = default;

// Catches decoder errors only; other exceptions pass through. The callers assign their layer as
// the last act of the step, so after a failure the layer keeps the picture it had.
template <class F>
void TfrmeRoomViewer::guarded(F &&draw)
{
    try {
        draw();
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
    }
}

bool TfrmeRoomViewer::Load(const QString &fileName, TBlock &block, TDecoder *decoder)
{
    TfrmeBaseViewer::Load(fileName, block, decoder);
    // Must run before roomDecoder_ is replaced, since the old handle has to be closed by the
    // decoder that opened it.
    Unload();
    roomDecoder_ = dynamic_cast<TRoomDecoder *>(decoder);
    if (!roomDecoder_)
        return false;
    try {
        handle_ = roomDecoder_->Open(DecoderFileName(), block);
        room_ = ReadRoomContents(*roomDecoder_, handle_);
    } catch (const EDelvorinError &e) {
        ReportError(QString::fromStdString(e.what()));
        return false;
    }
    backgroundShown_ = objectsShown_ = true;
    boxesShown_ = zPlaneShown_ = false;
    palette_ = zPlane_ = selectedBox_ = 0;
    imgRoom->SetZoomLevel(0);
    // Objects start shown (the objects layer is), each with its first image.
    objects_ = TObjectChoice{};
    // Both lists get one entry for each object, so an index checked against them is also valid in
    // room_.Objects.
    objects_.Visible.assign(room_.Objects.size(), true);
    objects_.Image.assign(room_.Objects.size(), 0);
    drawBackground();
    drawBoxes();
    buildZPlane();
    // An object that cannot be drawn is reported; the room still opens.
    const bool roomDrawn = !HasError();
    // Must follow the reading of HasError: drawn earlier, one bad object image would make Load
    // return false.
    drawObjects();
    showRoom();
    return roomDrawn;
}

void TfrmeRoomViewer::Unload()
{
    if (roomDecoder_ && handle_ >= 0)
        roomDecoder_->Close(handle_);
    // Marks the room as closed, so a repeated Unload, such as the one at the start of Load, closes
    // nothing.
    handle_ = -1;
    room_ = TRoomContents{};
    objects_ = TObjectChoice{};
    layers_ = {};
}

// A failure is not reported here, since a name can be made up instead: palette 2 becomes "Palette
// 2". The same name serves when no room is open.
QString TfrmeRoomViewer::PaletteName(int n) const
{
    try {
        if (roomDecoder_ && handle_ >= 0)
            return QString::fromStdString(roomDecoder_->GetPaletteName(handle_, n));
    } catch (const EDelvorinError &) {
    }
    return QString::fromStdString(Format("Palette %d", {n}));
}

// ---- layers ---------------------------------------------------------------------

void TfrmeRoomViewer::drawBackground()
{
    guarded([&] {
        layers_[lyBackground] =
            ArgbBitmap(DrawBackgroundLayer(*roomDecoder_, handle_, room_, RoomPalette(room_, palette_)));
    });
}

void TfrmeRoomViewer::drawObjects()
{
    // An object whose image cannot be drawn is left out; the others are drawn.
    const auto failed = [this](int32_t object, const std::string &reason) {
        const int32_t image = size_t(object) < objects_.Image.size() ? objects_.Image[size_t(object)] : 0;
        ReportPictureFailure(QString::fromStdString(Format("Object %d, image %d", {object, image})), reason);
    };
    // All objects share one layer, so a change to a single object draws them all again.
    guarded([&] {
        layers_[lyObjects] = ArgbBitmap(
            DrawObjectsLayer(*roomDecoder_, handle_, room_, RoomPalette(room_, palette_), objects_, failed));
    });
    const int selected = objects_.Selected;
    // A selection outside the list, such as -1, means no outline. A null layer is left alone
    // because QPainter cannot paint on it.
    if (selected < 0 || selected >= int(room_.Objects.size()) || layers_[lyObjects].isNull())
        return;
    // The selected object's rectangle, whether its image is shown or not.
    const TObjectInfo &o = room_.Objects[size_t(selected)];
    // The outline goes into the objects layer itself: it hides with the objects, and a new
    // selection needs the whole layer redrawn to remove the old outline.
    QPainter painter(&layers_[lyObjects]);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(255, 0, 0), 1.0));
    // An object at 10, 20 that is 30 wide and 40 high gets the corners (10, 20), (40, 20), (40,
    // 60) and (10, 60).
    painter.drawPolygon(QPolygonF({QPointF(o.X, o.Y), QPointF(o.X + o.Width, o.Y),
                                   QPointF(o.X + o.Width, o.Y + o.Height), QPointF(o.X, o.Y + o.Height)}));
}

void TfrmeRoomViewer::drawBoxes()
{
    QImage layer(room_.Info.Width, room_.Info.Height, QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    // The painter ends with this block, before the layer is stored. A room without boxes keeps a
    // fully transparent layer.
    if (!room_.Boxes.empty()) {
        QPainter painter(&layer);
        PaintBoxes(painter, room_.Boxes, selectedBox_, kRoomViewerAlphas);
    }
    layers_[lyBoxes] = layer;
}

void TfrmeRoomViewer::buildZPlane()
{
    // Emptied first, so a hidden plane, a number out of range or a failed drawing leaves no old
    // plane behind. With a ZPlaneCount of 3, numbers 0 to 2 are drawn.
    layers_[lyZPlane] = QImage();
    if (!zPlaneShown_ || zPlane_ < 0 || zPlane_ >= room_.Info.ZPlaneCount)
        return;
    guarded([&] { layers_[lyZPlane] = ArgbBitmap(DrawZPlaneLayer(*roomDecoder_, handle_, room_, zPlane_)); });
}

void TfrmeRoomViewer::showRoom()
{
    composite_ = QImage(room_.Info.Width, room_.Info.Height, QImage::Format_ARGB32);
    composite_.fill(Qt::white);
    {
        // The inner block ends the painter before composite_ is handed to the view.
        QPainter painter(&composite_);
        auto layer = [&](TLayer n, bool shown, qreal opacity = 1.0) {
            if (!shown || layers_[n].isNull())
                return;
            // Set for each layer, so the z-plane's opacity does not carry over to the objects and
            // boxes drawn after it.
            painter.setOpacity(opacity);
            painter.drawImage(0, 0, layers_[n]);
        };
        layer(lyBackground, backgroundShown_);
        // 180 of 255 is about 0.71, so some 29 per cent of the background shows through. The order
        // of these calls is the stacking order, bottom first.
        layer(lyZPlane, zPlaneShown_, ZPlaneAlpha / 255.0);
        layer(lyObjects, objectsShown_);
        layer(lyBoxes, boxesShown_);
    }
    imgRoom->SetPicture(composite_);
}

// ---- switches and selections -------------------------------------------------------

void TfrmeRoomViewer::SetBackgroundShown(bool shown)
{
    if (shown == backgroundShown_)
        return;
    backgroundShown_ = shown;
    showRoom();
}

void TfrmeRoomViewer::SetObjectsShown(bool shown)
{
    if (shown == objectsShown_)
        return;
    objectsShown_ = shown;
    showRoom();
}

void TfrmeRoomViewer::SetBoxesShown(bool shown)
{
    if (shown == boxesShown_)
        return;
    boxesShown_ = shown;
    showRoom();
}

void TfrmeRoomViewer::SetZPlaneShown(bool shown)
{
    if (shown == zPlaneShown_)
        return;
    zPlaneShown_ = shown;
    // Draws the layer when switched on and drops it when switched off, which is what
    // HasZPlaneLayer reports.
    buildZPlane();
    showRoom();
}

void TfrmeRoomViewer::SetCurrentPalette(int palette)
{
    if (palette == palette_)
        return;
    palette_ = palette;
    // Only the background and the objects are drawn with the room palette; the other two layers
    // stay as they are.
    drawBackground();
    drawObjects();
    showRoom();
}

void TfrmeRoomViewer::SetCurrentZPlane(int zPlane)
{
    if (zPlane == zPlane_)
        return;
    zPlane_ = zPlane;
    // While the z-plane is hidden this only leaves the layer empty; the new number takes effect
    // when it is switched on.
    buildZPlane();
    showRoom();
}

bool TfrmeRoomViewer::ObjectVisible(int object) const
{
    return object >= 0 && size_t(object) < objects_.Visible.size() && objects_.Visible[size_t(object)];
}

void TfrmeRoomViewer::SetObjectVisible(int object, bool visible)
{
    if (object < 0 || size_t(object) >= objects_.Visible.size() || ObjectVisible(object) == visible)
        return;
    objects_.Visible[size_t(object)] = visible;
    drawObjects();
    showRoom();
}

int TfrmeRoomViewer::ObjectImage(int object) const
{
    // An object out of range gives 0, the same as one showing its first image.
    return object >= 0 && size_t(object) < objects_.Image.size() ? objects_.Image[size_t(object)] : 0;
}

void TfrmeRoomViewer::SetObjectImage(int object, int image)
{
    // The object is checked first because the last test indexes room_.Objects with it. With an
    // ImageCount of 3, images 0 to 2 are accepted; with 0, none is.
    if (object < 0 || size_t(object) >= objects_.Image.size() || image == ObjectImage(object) || image < 0 ||
        image >= room_.Objects[size_t(object)].ImageCount)
        return;
    objects_.Image[size_t(object)] = image;
    drawObjects();
    showRoom();
}

void TfrmeRoomViewer::SetSelectedObject(int object)
{
    if (object == objects_.Selected)
        return;
    // Stored without a range check: drawObjects outlines only an object that exists, so -1 clears
    // the selection.
    objects_.Selected = object;
    drawObjects();
    showRoom();
}

void TfrmeRoomViewer::SetSelectedBox(int box)
{
    if (box == selectedBox_)
        return;
    selectedBox_ = box;
    // Redrawn even while the boxes are hidden, so SetBoxesShown can show the layer as it is.
    drawBoxes();
    showRoom();
}

void TfrmeRoomViewer::SetZoom(int level) { imgRoom->SetZoomLevel(level); }

int TfrmeRoomViewer::Zoom() const { return imgRoom->ZoomLevel(); }
