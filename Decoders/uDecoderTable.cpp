#include "uDecoderTable.h"

#include "uBlockTypeIndex.h"

#include "decoderAKOS.h"
#include "decoderBM.h"
#include "decoderBoxes.h"
#include "decoderClassicCostume.h"
#include "decoderCommonFile.h"
#include "decoderCommonImage.h"
#include "decoderFontGlyphs.h"
#include "decoderGameTexts.h"
#include "decoderGlyphSheet.h"
#include "decoderGZip.h"
#include "decoderLua.h"
#include "decoderMCMP.h"
#include "decoderMIDI.h"
#include "decoderMMucus.h"
#include "decoderPalette.h"
#include "decoderPlainText.h"
#include "decoderRoom.h"
#include "decoderSCUMM.h"
#include "decoderSCUMMFont.h"
#include "decoderSMUSH.h"
#include "decoderSMUSHSound.h"
#include "decoderSoundList.h"
#include "decoderV1Image.h"
#include "decoderVOC.h"
#include "decoderWave.h"
#include "decoderZPlane.h"
#include "decoderiMUSE.h"
#include "decompilerLua.h"
#include "decompilerSCUMM.h"
#include "disassemblerAKSQ.h"

namespace {

// A plain function for each class, so that its address fits the Create pointer of a table row.
template <class T>
std::unique_ptr<TDecoder> make(const TDecoderContext &context)
{
    return std::make_unique<T>(context);
}

// Fills the first two fields of a row: DV_DECODER(TLuaDecoder) becomes "TLuaDecoder",
// make<TLuaDecoder>. The name used by FindDecoder thus cannot differ from the class created.
#define DV_DECODER(Class) #Class, make<Class>

// The blocks of script code: global, local, entry and exit scripts and the
// objects' verbs of every generation.
const std::vector<uint8_t> kScriptTypes = {btSCRP,  btENCD,  btEXCD,  btLSCR,   btVERB,   btOldSC,  btOldLS, btOldEN,
                                           btOldEX, btOldOC, btV1SCRP, btV1ENCD, btV1EXCD, btV1OBCD};

} // namespace

// A decoder class joins by one line at its place here. The order decides what
// the informer offers first for a block type (the decompiled form before the
// listing, the image before its z-planes).
const std::vector<TDecoderRegistration> &DecoderRegistrations()
{
    static const std::vector<TDecoderRegistration> table = {
        {DV_DECODER(TPlainTextDecoder),
         {btDotCOS, btDotANIM, btDotCSV, btDotS, btDotSET, btDotSLB, btDotSUR, btDotTXT, btDot3DO, btUnknown,
          btDotUnknown}},
        {DV_DECODER(TLuaDecompiler), {btDotLUA}},
        {DV_DECODER(TLuaDecoder), {btDotLUA}},
        {DV_DECODER(TSCUMMDecompiler), kScriptTypes},
        {DV_DECODER(TSCUMMDecoder), kScriptTypes},
        {DV_DECODER(TAKSQDisassembler), {btAKSQ}},
        {DV_DECODER(TMCMPDecoder), {btMCMP}},
        {DV_DECODER(TBMDecoder), {btDotBM, btBM}},
        {DV_DECODER(TMMucusDecoder), {btIMAG, btRMIM}},
        {DV_DECODER(TMMucusOldDecoder), {btOldBM}},
        {DV_DECODER(TMMucusObjectDecoder), {btOBIM}},
        {DV_DECODER(TMMucusZPlaneDecoder), {btIMAG, btRMIM, btOBIM}},
        {DV_DECODER(TV1ImageDecoder), {btV1RMIM}},
        {DV_DECODER(TSCUMMRoomDecoder), {btROOM}},
        {DV_DECODER(TV1RoomDecoder), {btV1ROOM}},
        {DV_DECODER(TNewBoxDecoder), {btBOXD}},
        {DV_DECODER(TV1BoxDecoder), {btV1BOXD}},
        {DV_DECODER(TSMUSH_CMIDecoder), {btANIM}},
        {DV_DECODER(TAKOSCostumeDecoder), {btAKOS}},
        {DV_DECODER(TSimplePaletteDecoder), {btCLUT, btAPAL, btPALS, btRGBS, btNPAL, btAHDR, btOldPA}},
        {DV_DECODER(TGZipDecoder), {btDotSNM, btDotTIL, btDotTGA}},
        // Beyond the numbered rows above, so that their numbers stay.
        {DV_DECODER(TClassicCostumeDecoder), {btCOST}},
        // Fonts: the glyphs first, as export takes the first decoder.
        {DV_DECODER(TFontGlyphDecoder), {btCHAR, btANIM}},
        {DV_DECODER(TGlyphSheetDecoder), {btCHAR, btANIM}},
        {DV_DECODER(TSCUMMFontDecoder), {btCHAR, btANIM}},
        {DV_DECODER(TPalette16Decoder), {}, false},
        {DV_DECODER(TSoundListDecoder), {btSOUN, btSOU, btOldSO}},
        {DV_DECODER(TCreativeVoiceDecoder), {btCrea, btVCTL, btSBL, btOldWA}},
        {DV_DECODER(TMIDIDecoder), {btADL, btROL, btSPK, btGMD, btMIDI, btAMI, btOldAD}},
        {DV_DECODER(TWaveDecoder), {btRIFF, btDotWAV, btDotAIF}},
        {DV_DECODER(TiMUSEDecoder), {btiMUS, btRIFF, btMCMP, btCOMP, btDotIMU, btDotIMC, btDotIMX, btDotWAV}},
        {DV_DECODER(TSMUSHSoundDecoder), {btANIM, btSANM}},
        {DV_DECODER(TGameTextsDecoder),
         {btLECF, btLFLF, btOldLE, btOldLF, btOldRO, btV1ROOM, btLABN, btLB83, btDotLUA}},
        // Ordinary files in bundles, saved as they are (wave entries are the
        // sound decoders').
        {DV_DECODER(TCommonFileDecoder), {btDotTGA, btDotJPG, btDotBMP, btDotTXT, btUnknown, btDotUnknown}},
        // And shown (TGA by our reader, the others through Qt's).
        {DV_DECODER(TCommonImageDecoder), {btDotTGA, btDotJPG, btDotBMP, btUnknown, btDotUnknown}},
    };
    return table;
}

TDecoderSet::TDecoderSet(const TDecoderContext &context)
{
    for (const TDecoderRegistration &line : DecoderRegistrations()) {
        TEntry entry{line.ClassName, line.Create(context)};
        // A row that is not registered takes no number. It has to stand after the registered rows,
        // or the later numbers would no longer match their table positions.
        if (line.Registered)
            manager_.RegisterDecoder(*entry.Decoder, line.BlockTypes);
        // Moving the entry, or growing the vector, moves only the owning pointer; the decoder
        // stays at the address the manager was given.
        decoders_.push_back(std::move(entry));
    }
}

TDecoder *TDecoderSet::FindDecoder(const std::string &className) const
{
    for (const auto &entry : decoders_)
        if (entry.ClassName == className)
            return entry.Decoder.get();
    return nullptr;
}

std::vector<TDecoder *> OfferedDecoders(const TDecoderSet &decoders, const std::string &fileName, TBlock &block)
{
    std::vector<TDecoder *> offered;
    for (int32_t number : decoders.Manager().DecodersFor(block)) {
        TDecoder *decoder = decoders.Manager().GetDecoder(number);
        if (decoder->CanDecode(fileName, block))
            offered.push_back(decoder);
    }
    return offered;
}
