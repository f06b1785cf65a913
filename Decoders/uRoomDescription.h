#pragma once
// What the command line's inspect shows of rooms and walk boxes.
#include "uDecoder.h"

#include <string>

// "room" with its counts, and "objects": the rectangles of the images drawn
// into the composed room.
void DescribeRoom(TRoomDecoder &decoder, const std::string &fileName, TBlock &block, TJson &out);
// "layout" and "boxes": the corners P1-P4 as [x, y] pairs and each box's
// z-plane mask, flags, scale, scale slot and unknown value.
void DescribeBoxes(TBoxDecoder &decoder, const std::string &fileName, TBlock &block, TJson &out);
