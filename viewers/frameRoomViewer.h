#pragma once
// A room viewer pane: the room composed from four layers that the user
// switches on and off (background, z-plane, objects, walk boxes), in a
// chosen palette, with a chosen z-plane, object images and a selected
// object and box; zoom from a quarter to four times.
#include "frameBaseViewer.h"
#include "uRoomPicture.h"

#include <QImage>

#include <array>

class TPictureView;

class TfrmeRoomViewer : public TfrmeBaseViewer {
    Q_OBJECT
public:
    static constexpr int MinZoom = -2;
    static constexpr int MaxZoom = 2;
    // Layer numbers, bottom to top.
    enum TLayer { lyBackground = 0, lyZPlane = 1, lyObjects = 2, lyBoxes = 3 };
    static constexpr int ZPlaneAlpha = 180;

    explicit TfrmeRoomViewer(QWidget *parent = nullptr);
    ~TfrmeRoomViewer() override;

    // Opens the room, reads everything once and draws the layers, objects
    // shown. False for a decoder of another kind or when the room itself
    // cannot be drawn (reported); an object that cannot be drawn is reported
    // and left out.
    bool Load(const QString &fileName, TBlock &block, TDecoder *decoder) override;
    // Closes the decoder's handle and forgets the room.
    void Unload() override;

    TRoomDecoder *RoomDecoder() const { return roomDecoder_; }
    const TRoomContents &Contents() const { return room_; }
    const TRoomInfo &RoomInfo() const { return room_.Info; }
    // The decoder's name of palette n ("Palette %d" when it fails).
    QString PaletteName(int n) const;

    // Switches and selections. Setting a value equal to the current one does
    // nothing; otherwise what depends on it is redrawn and the picture shown
    // anew. Numbers outside the room's objects or images are ignored.
    bool BackgroundShown() const { return backgroundShown_; }
    void SetBackgroundShown(bool shown);
    bool ObjectsShown() const { return objectsShown_; }
    void SetObjectsShown(bool shown);
    bool BoxesShown() const { return boxesShown_; }
    void SetBoxesShown(bool shown);
    bool ZPlaneShown() const { return zPlaneShown_; }
    void SetZPlaneShown(bool shown);
    int CurrentPalette() const { return palette_; }
    void SetCurrentPalette(int palette);
    int CurrentZPlane() const { return zPlane_; }
    void SetCurrentZPlane(int zPlane);
    bool ObjectVisible(int object) const;
    void SetObjectVisible(int object, bool visible);
    int ObjectImage(int object) const;
    void SetObjectImage(int object, int image);
    int SelectedObject() const { return objects_.Selected; }
    void SetSelectedObject(int object);
    int SelectedBox() const { return selectedBox_; }
    void SetSelectedBox(int box);

    // Whether the z-plane layer exists (z-plane shown and a z-plane of that
    // number in the room).
    bool HasZPlaneLayer() const { return !layers_[lyZPlane].isNull(); }
    const QImage &Layer(TLayer layer) const { return layers_[layer]; }
    // The room as shown: opaque white below the visible layers.
    const QImage &Composite() const { return composite_; }

    // The zoom level (a fitted zoom counts as the level below it).
    int Zoom() const;
    void SetZoom(int level);
    TPictureView *Picture() const override { return imgRoom; }

private:
    void drawBackground();
    void drawObjects();
    void drawBoxes();
    void buildZPlane();
    void showRoom();
    // Runs a drawing step; a decoder failure is reported and leaves the
    // layer as drawn so far.
    template <class F>
    void guarded(F &&draw);

    TPictureView *imgRoom = nullptr;

    TRoomDecoder *roomDecoder_ = nullptr;
    TDecoderHandle handle_ = -1;
    TRoomContents room_;
    TObjectChoice objects_;
    bool backgroundShown_ = true;
    bool objectsShown_ = true;
    bool boxesShown_ = false;
    bool zPlaneShown_ = false;
    int palette_ = 0;
    int zPlane_ = 0;
    int selectedBox_ = 0;
    std::array<QImage, 4> layers_;
    QImage composite_;
};
