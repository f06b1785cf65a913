/*
 * Fills a JSON object with what the decoders report about a room or its walk boxes, without
 * drawing anything. Rooms are read through a handle held open for the whole call, boxes directly
 * by file name and block. Both functions fetch the summary first, because its counts drive the
 * loops that follow.
 */
#include "uRoomDescription.h"

#include "uRoomPicture.h"

#include <utility>

void DescribeRoom(TRoomDecoder &decoder, const std::string &fileName, TBlock &block, TJson &out)
{
    // Keeps the handle open for the calls below and closes it on leaving, also when one of them
    // throws.
    TOpenedRoom opened(decoder, fileName, block);
    TRoomInfo info;
    decoder.GetRoomInfo(opened.Handle(), info);
    TJson &room = out["room"] = TJson::Object();
    room["width"] = info.Width;
    room["height"] = info.Height;
    room["objects"] = info.ObjectCount;
    room["zplanes"] = info.ZPlaneCount;
    room["palettes"] = info.PaletteCount;
    room["boxes"] = info.BoxCount;
    room["transparent"] = info.TransparentColor;
    room["box_layout"] = info.BoxLayout;
    TJson &objects = out["objects"] = TJson::Array();
    for (int32_t k = 0; k < info.ObjectCount; ++k) {
        TObjectInfo object;
        decoder.GetObjectHeader(opened.Handle(), k, object);
        // DrawObjectsLayer passes over the same objects. Because of the gaps, a position in this
        // array is not the object number.
        if (object.ImageCount <= 0 || object.Width <= 0 || object.Height <= 0)
            continue;
        TJson &rectangle = objects.Push(TJson::Object());
        rectangle["x"] = object.X;
        rectangle["y"] = object.Y;
        rectangle["width"] = object.Width;
        rectangle["height"] = object.Height;
    }
}

void DescribeBoxes(TBoxDecoder &decoder, const std::string &fileName, TBlock &block, TJson &out)
{
    TBoxInfo info;
    decoder.GetBoxInfo(fileName, block, info);
    out["layout"] = info.Layout;
    TJson &boxes = out["boxes"] = TJson::Array();
    for (int32_t n = 0; n < info.Count; ++n) {
        TBoxRecord record;
        // No box is skipped, so the position in the array is the box number.
        decoder.DecodeBox(fileName, block, record, n);
        TJson &box = boxes.Push(TJson::Object());
        TJson &points = box["points"] = TJson::Array();
        // The corners keep the order P1 to P4.
        for (auto [x, y] : {std::pair{record.P1X, record.P1Y}, std::pair{record.P2X, record.P2Y},
                            std::pair{record.P3X, record.P3Y}, std::pair{record.P4X, record.P4Y}}) {
            TJson &point = points.Push(TJson::Array());
            point.Push(x);
            point.Push(y);
        }
        box["zplane"] = record.ZPlane;
        box["flags"] = record.Flags;
        box["scale"] = record.Scale;
        box["scale_slot"] = record.ScaleSlot;
        box["unknown"] = record.Unknown;
    }
}
