/*
 * Lists the viewers and savers and works out which of them fit a given block. InformerButtons
 * joins two sides by the decoder kind: the decoders registered for the block and the rows of the
 * table.
 */
#include "uHandlerTable.h"

#include "uDecoder.h"
#include "uFormat.h"

const std::vector<THandlerInfo> &HandlerTable()
{
    // Built on the first call and kept, so the reference handed out stays valid.
    static const std::vector<THandlerInfo> table = {
        {dkHex, false, "Hex Viewer", "View %s as hex"},
        {dkText, false, "Text Viewer", "View %s"},
        {dkImage, false, "Image Viewer", "View %s"},
        {dkVideo, false, "Video Viewer", "View %s"},
        {dkBoxes, false, "Box Viewer", "View %s"},
        {dkRoom, false, "Room Viewer", "View %s"},
        {dkCostume, false, "Costume Viewer", "View %s"},
        {dkPalette, false, "Palette Viewer", "View %s"},
        {dkBinary, true, "", "Save %s"},
        {dkVideo, true, "", "Save %s as AVI"},
        // Beyond the numbered rows above, so that their numbers stay.
        {dkFont, false, "Font Viewer", "View %s"},
        {dkSound, false, "Sound Viewer", "View %s"},
        {dkSound, true, "", "Save %s"},
    };
    return table;
}

std::vector<TInformerButton> InformerButtons(const TDecoderMan &decoders, const std::string &fileName, TBlock &block)
{
    std::vector<TInformerButton> buttons;
    for (int32_t decoderNumber : decoders.DecodersFor(block)) {
        const int32_t kind = decoders.GetDecoderKind(decoderNumber);
        const auto &table = HandlerTable();
        for (int32_t handler = 0; handler < int32_t(table.size()); ++handler) {
            // The search goes on after a match, since one kind can have several rows: a sound
            // decoder gets both a viewer and a saver button.
            if (table[size_t(handler)].Kind != kind)
                continue;
            // Asked only once the kind fits, and again for each matching row.
            if (decoders.GetDecoder(decoderNumber)->CanDecode(fileName, block))
                buttons.push_back({decoderNumber, handler,
                                   Format(table[size_t(handler)].CaptionFormat,
                                          {decoders.GetDecoderName(decoderNumber, block)})});
        }
    }
    return buttons;
}
