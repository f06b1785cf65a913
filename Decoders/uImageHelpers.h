#pragma once
// Small readers shared by the image, z-plane and room decoders: the size and
// object count of a room from its header, an object's image header, and the
// k-th child of a listing with a given tag or type.
#include "uDecoderContext.h"
#include "uDecoderRecords.h"
#include "uDVTypes.h"
#include "uLogger.h"
#include "uWarnedPlaces.h"

#include <cstdint>
#include <string>

struct TRoomSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

// The size of a room ("ROOM" or the earliest games' room). A null room
// raises EDelvorinError "Block "Room" not found"; a room without its header
// raises "Block "%s" not found" with the header's tag; a header of unknown
// length raises "Unknown Room Header". Any other block type gives 0 x 0.
TRoomSize GetRoomSize(const TDecoderContext &context, const std::string &fileName, TBlock *room);

// The number of objects the room's header announces. Raises EDelvorinError
// "Block "RMHD" not found" (no room, or no header) or "Unknown Room Header".
int32_t GetRoomObjectCount(const TDecoderContext &context, const std::string &fileName, TBlock *room);

// The object's image header ("IMHD" child) in any of its four layouts.
// Raises EDecoderError "Block "IMHD" not found" when there is none.
TObjectInfo ReadObjectHeader(const TDecoderContext &context, const std::string &fileName, TBlock *object);

// The k-th block (from 0) of the list whose tag, or type, is the one given;
// null when there are fewer.
TBlock *FindChildByTag(const TAnalyzeResult &children, const std::string &tag, int32_t k);
TBlock *FindChildByType(const TAnalyzeResult &children, uint8_t typeIndex, int32_t k);

// A picture's size comes from a header that may be damaged, but no picture is
// larger than its data can describe: no strip or row method draws more than
// kMaxPixelsPerDataByte pixels from one byte. Cuts the height to that bound
// and says so in the log when one is given. Returns whether it cut.
constexpr int64_t kMaxPixelsPerDataByte = 256;
bool BoundPictureSize(TImageInfo &info, int64_t dataBytes, const TLogger *log);

// BoundPictureSize for a decoder asked for the same picture's size again and
// again (the viewer, export and describe each ask): the cut is logged once a
// picture, not once a question, whichever pictures are asked for between.
class TPictureBounds {
public:
    // The picture is image imageNumber of the block at that offset.
    bool Apply(TImageInfo &info, int64_t dataBytes, const std::string &fileName, int64_t offset,
               int32_t imageNumber, const TLogger &log);

private:
    TWarnedPlaces cutPictures_;
};
