#pragma once
// One cel of an opened costume taken whole: what the costume viewer draws
// and what the command line writes to a file.
#include "uDecodedImage.h"

// Cel n: its information, its pixels (the costume's colour numbers, as
// stored, not mirrored), the costume's colours (as many entries as the
// costume has) and its see-through colour. Raises EDecoderError for
// an oversized cel; the decoder's own errors pass through.
TDecodedImage DecodeCostumeCel(TCostumeDecoder &decoder, TDecoderHandle handle, int32_t celNumber);
