#pragma once
// The viewers and savers that show or write what decoders make, as the
// informer offers them: one handler per row, numbered in this order. The
// window layer attaches its window classes and savers to these rows; the
// command line reads the captions from here.
#include "uDecoderMan.h"

#include <cstdint>
#include <string>
#include <vector>

struct THandlerInfo {
    int32_t Kind;               // the decoder kind it handles (TDecoderKind)
    bool IsSaver;
    std::string ViewerName;     // empty for savers
    std::string CaptionFormat;  // the informer button's caption, "%s": the decoder's name
};

// Handler number = position: the hex, text, image, video, box, room, costume
// and palette viewers, then the binary and video savers; after them the font
// viewer, then the sound viewer and saver.
const std::vector<THandlerInfo> &HandlerTable();

struct TInformerButton {
    int32_t DecoderNumber;
    int32_t HandlerNumber;
    std::string Caption;
};

// One button for every viewer or saver of every decoder registered for the
// block's type that can decode this block, in decoder order, then handler
// order. Exceptions of a decoder's CanDecode pass on.
std::vector<TInformerButton> InformerButtons(const TDecoderMan &decoders, const std::string &fileName, TBlock &block);
