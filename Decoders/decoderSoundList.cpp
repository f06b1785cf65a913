/*
 * Presents the sounds scattered through a container block as one numbered list. collect walks the
 * children and nested containers and notes each playable block with the decoder that accepted it;
 * members keeps the list of the last container asked for, and member checks a sound number and
 * hands out a copy of its entry. The public operations then pass that entry's own block to its
 * decoder, so a number is an index in walking order and means the same in all of them.
 */
#include "decoderSoundList.h"

#include "uAnalyzer.h"
#include "uBlockTypeIndex.h"
#include "uErrors.h"
#include "uFormat.h"

namespace {

// Containers inside containers are looked into this deep.
constexpr int kMaxDepth = 3;

bool isContainer(uint8_t type)
{
    return type == btSOUN || type == btSOU || type == btOldSO;
}

// VCTL is left out although voices_ can accept it: collect attaches it to the voice behind it, and
// counting both would list that voice twice.
bool isVoice(uint8_t type)
{
    return type == btCrea || type == btSBL || type == btOldWA;
}

bool isSequence(uint8_t type)
{
    return type == btADL || type == btROL || type == btSPK || type == btGMD || type == btMIDI || type == btAMI ||
           type == btOldAD;
}

} // namespace

TSoundListDecoder::TSoundListDecoder(const TDecoderContext &context)
    : TSoundDecoder(context), voices_(context), sequences_(context)
{
}

std::string TSoundListDecoder::GetDisplayName(TBlock &)
{
    return "Sounds";
}

// Appends depth first, so the sounds of a nested container stand between those of its neighbours,
// in the order of the children.
void TSoundListDecoder::collect(const std::string &fileName, TBlock &container, int depth, std::vector<TMember> &found)
{
    TAnalyzeResult children;
    Ctx.Analyzer.AnalyzeIn(fileName, &container, children);
    const TBlock *lastLipSync = nullptr;
    for (const auto &child : children.Blocks) {
        const uint8_t type = child->Spec->Index;
        child->Parent = &container;
        if (type == btVCTL) {
            lastLipSync = child.get();
            continue;
        }
        // The block asked for is depth 0, so containers are opened down to depth 3; those nested
        // deeper, and empty ones, add nothing.
        if (isContainer(type) && depth < kMaxDepth && child->Size > 0) {
            collect(fileName, *child, depth + 1, found);
        } else if (isVoice(type) || isSequence(type)) {
            TSoundDecoder &decoder = isVoice(type) ? static_cast<TSoundDecoder &>(voices_) : sequences_;
            // Blocks their decoder refuses get no number, so the list can be shorter than the
            // count of matching children.
            if (decoder.CanDecode(fileName, *child)) {
                TMember m;
                m.Block.CopyFrom(*child);
                m.Decoder = &decoder;
                // The times belong to a sound only if it starts exactly where they end: a VCTL
                // ending at 500 goes with a block at 500, not with one at 502.
                if (lastLipSync && lastLipSync->End() == child->Offset) {
                    m.LipSync.CopyFrom(*lastLipSync);
                    m.HasLipSync = true;
                }
                found.push_back(std::move(m));
            }
        }
        // Any other child breaks the pairing, so a VCTL can only serve the child right after it.
        lastLipSync = nullptr;
    }
}

// The returned list stays valid until a different block is asked for, which clears and refills it.
// File name, offset and size together decide whether the block is the same.
const std::vector<TSoundListDecoder::TMember> &TSoundListDecoder::members(const std::string &fileName,
                                                                          const TBlock &block)
{
    // A voice file may hold thousands of voices: exporting them one after
    // the other lists the file once.
    if (cached_ && cachedFile_ == fileName && cachedOffset_ == block.Offset && cachedSize_ == block.Size)
        return members_;
    TBlock container;
    container.CopyFrom(block);
    members_.clear();
    // Cleared before collecting, so that an error thrown halfway leaves no partial list marked as
    // usable.
    cached_ = false;
    collect(fileName, container, 0, members_);
    cachedFile_ = fileName;
    cachedOffset_ = block.Offset;
    cachedSize_ = block.Size;
    cached_ = true;
    return members_;
}

// Valid numbers run from 0 to the count minus 1; others throw. The copy does not depend on
// members_ being kept, but its Decoder points at voices_ or sequences_ inside this object.
TSoundListDecoder::TMember TSoundListDecoder::member(const std::string &fileName, TBlock &block, int32_t soundNumber)
{
    const std::vector<TMember> &found = members(fileName, block);
    if (soundNumber < 0 || size_t(soundNumber) >= found.size())
        throw EDecoderError(Format("Invalid sound index: %d (the block holds %d)", {soundNumber, int(found.size())}));
    const TMember &m = found[size_t(soundNumber)];
    TMember copy;
    copy.Block.CopyFrom(m.Block);
    copy.LipSync.CopyFrom(m.LipSync);
    copy.HasLipSync = m.HasLipSync;
    copy.Decoder = m.Decoder;
    return copy;
}

bool TSoundListDecoder::CanDecode(const std::string &fileName, TBlock &block)
{
    return !members(fileName, block).empty();
}

int32_t TSoundListDecoder::GetSoundCount(const std::string &fileName, TBlock &block)
{
    return int32_t(members(fileName, block).size());
}

TSoundContent TSoundListDecoder::GetContent(const std::string &fileName, TBlock &block, int32_t soundNumber)
{
    TMember m = member(fileName, block, soundNumber);
    // The number is used up in choosing the entry; its decoder sees a block with a single sound,
    // hence 0.
    return m.Decoder->GetContent(fileName, m.Block, 0);
}

TDecodedSound TSoundListDecoder::DecodeSound(const std::string &fileName, TBlock &block, int32_t soundNumber)
{
    TMember m = member(fileName, block, soundNumber);
    // Voices skip the decoder's DecodeSound, which would search the parent block for the lip-sync
    // times; collect has already paired them.
    if (m.Decoder == &voices_)
        return voices_.DecodeVoice(fileName, m.Block, m.HasLipSync ? &m.LipSync : nullptr);
    return m.Decoder->DecodeSound(fileName, m.Block, 0);
}

TMidiSequence TSoundListDecoder::DecodeMidi(const std::string &fileName, TBlock &block, int32_t soundNumber)
{
    TMember m = member(fileName, block, soundNumber);
    return m.Decoder->DecodeMidi(fileName, m.Block, 0);
}

TSoundProgram TSoundListDecoder::DecodeProgram(const std::string &fileName, TBlock &block, int32_t soundNumber)
{
    TMember m = member(fileName, block, soundNumber);
    return m.Decoder->DecodeProgram(fileName, m.Block, 0);
}

void TSoundListDecoder::DescribeSound(const std::string &fileName, TBlock &block, int32_t soundNumber, TJson &out)
{
    TMember m = member(fileName, block, soundNumber);
    out["block"] = Format("%s at %d", {m.Block.Spec->Tag, m.Block.Offset});
    if (m.Decoder == &sequences_)
        sequences_.DescribeSequence(fileName, m.Block, out);
    // The times are written as stored, in sixtieths of a second, including any end marker.
    if (m.HasLipSync) {
        TJson &times = out["lip_sync"] = TJson::Array();
        for (uint32_t t : voices_.LipSyncTimes(fileName, m.LipSync))
            times.Push(int64_t(t));
    }
}
