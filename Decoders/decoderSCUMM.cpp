/*
 * Turns a SCUMM script block into text in two passes. ReadScript settles the version, loads the
 * block, finds where its code starts and has the version's disassembler fill FCommands; Decode
 * then lets the virtual Undump write those commands to the caller's lines. The passes share the
 * protected F fields, so a decoder works on one block at a time, and the block's data is there
 * only while ReadScript runs. A verb table is parsed separately and written ahead of the code.
 */
#include "decoderSCUMM.h"

#include "decompilerUndumper.h"
#include "uAnalyzer.h"
#include "uBlockTypeIndex.h"
#include "uDisassemblerTable.h"
#include "uErrors.h"
#include "uFileKinds.h"
#include "uFormat.h"
#include "uGameVersionGuess.h"
#include "uJson.h"
#include "uLogger.h"
#include "uSCUMMFile.h"

#include <algorithm>

namespace {

// How a version is given by hand, on the command line and in the window.
const char *const kGiveVersion = "give it with --game-version (in the window: Game Version... of a block's menu)";

bool isFirstGamesScript(uint8_t type)
{
    return type == btV1SCRP || type == btV1ENCD || type == btV1EXCD || type == btV1OBCD;
}

std::string fileNameOnly(const std::string &path)
{
    return BaseNameWithoutExtension(path) + ExtensionOf(path);
}

} // namespace

TSCUMMDecoder::TSCUMMDecoder(const TDecoderContext &context) : TTextDecoder(context) {}

TSCUMMDecoder::~TSCUMMDecoder() = default;

std::string TSCUMMDecoder::GetDisplayName(TBlock &)
{
    return "Undumped Script";
}

uint8_t TSCUMMDecoder::GetHighlighting(const std::string &, TBlock &)
{
    return thSCUMMListing;
}

uint32_t TSCUMMDecoder::ScriptHeaderSize(uint8_t blockType, uint8_t version)
{
    switch (blockType) {
    // The chunk header takes 8 bytes, so the number takes 4 in version 8, 2 in version 7 and 1
    // otherwise.
    case btLSCR:
        // the chunk header and the local script's number
        return version == 8 ? 12 : version == 7 ? 10 : 9;
    case btOldLS:
        return 7;  // the two-character chunk header and the number
    case btOldSC:
    case btOldEN:
    case btOldEX:
    case btOldOC:
        return 6;
    case btV1ENCD:
    case btV1EXCD:
        return 0;
    case btV1SCRP:
        return 4;
    default:
        return 8;
    }
}

uint32_t TSCUMMDecoder::CodeStart(const uint8_t *block, uint32_t size, uint8_t version, uint8_t blockType)
{
    const uint32_t end = ReadSCUMMVerbTable(block, size, version, blockType).End;
    // The object code of the early games keeps the object's name between
    // its verb table and its code; a byte of the header says where it is.
    const uint32_t nameByte = blockType == btOldOC ? 18 : blockType == btV1OBCD ? 14 : 0;
    // The name is skipped only when the header byte points exactly at the table's end. With a
    // version 1 table ending at 22, byte 14 equal to 22 and a four-letter name at 22 to 25, the
    // closing zero is at 26 and the code starts at 27. When the table ends past the block, or no
    // zero is found, end itself is returned.
    if (!nameByte || nameByte >= size || block[nameByte] != end || end >= size)
        return end;
    uint32_t at = end;
    while (at < size && block[at] != 0)
        ++at;
    return at < size ? at + 1 : end;
}

uint8_t TSCUMMDecoder::GetScriptVersion(const std::string &fileName, TBlock &block)
{
    if (block.Spec && isFirstGamesScript(block.Spec->Index))
        return 1;
    if (const uint8_t byHand = File(fileName).GameVersion())
        return byHand;
    if (const uint8_t byName = GetGameVersion(fileName))
        return byName;
    // The inferred version is cached even when it is 0, so a file's contents are judged once. The
    // first failure gives the guess's reason, later ones raise the shorter message below. A
    // version given by hand still works afterwards, because it is asked for before the cache.
    auto known = inferred_.find(fileName);
    if (known == inferred_.end()) {
        const TGameVersionGuess guess = InferGameVersion(Ctx.Analyzer, fileName);
        if (guess.Version)
            Ctx.Log.Warning(Format("Game version %d inferred for \"%s\" (its name is not in the game version "
                                   "table): %s",
                                   {guess.Version, fileNameOnly(fileName), guess.Reason}));
        known = inferred_.emplace(fileName, guess.Version).first;
        if (!guess.Version)
            throw EDecoderError(Format("The game version of \"%s\" is not known: its name is not in the game "
                                       "version table and %s; %s",
                                       {fileNameOnly(fileName), guess.Reason, kGiveVersion}));
    }
    if (!known->second)
        throw EDecoderError(Format("The game version of \"%s\" is not known; %s", {fileNameOnly(fileName), kGiveVersion}));
    return known->second;
}

void TSCUMMDecoder::Decode(const std::string &fileName, TBlock &block, std::vector<std::string> &lines)
{
    lines.clear();
    ReadScript(fileName, block, [&](const TSCUMMScriptReading &) {
        FOutput = &lines;
        Undump();
    });
}

void TSCUMMDecoder::ReadScript(const std::string &fileName, TBlock &block,
                               const std::function<void(const TSCUMMScriptReading &)> &use)
{
    // Whatever happens, nothing of this decode stays in the decoder.
    struct TCleanUp {
        TSCUMMDecoder &Self;
        ~TCleanUp()
        {
            // This runs on an exception too. FVersion, FHeaderSize, FVerbs, FIsVerbBlock and
            // FInstructionCount are left as they are, since Describe reads them after Decode has
            // returned.
            Self.FCommands.Clear();
            Self.FData.clear();
            Self.FData.shrink_to_fit();
            Self.FOutput = nullptr;
            Self.FBlock = nullptr;
        }
    } cleanUp{*this};

    FBlock = &block;
    FFileName = fileName;
    FVersion = GetScriptVersion(fileName, block);
    FData = ReadBlock(fileName, block);
    const uint8_t type = block.Spec ? block.Spec->Index : 0;
    FIsVerbBlock = HoldsSCUMMVerbTable(type);
    const uint32_t size = uint32_t(FData.size());
    if (FIsVerbBlock)
        FVerbs = ReadSCUMMVerbTable(FData.data(), size, FVersion, type);
    // CodeStart can lie past the data when the verb table is cut off; Disassemble compares it with
    // the size before any opcode is read.
    FHeaderSize = FIsVerbBlock ? CodeStart(FData.data(), size, FVersion, type) : ScriptHeaderSize(type, FVersion);
    if (FData.size() < size_t(block.Size))
        warn(Format("the file ends after %d of the block's %d bytes", {unsigned(FData.size()), block.Size}));
    Disassemble();
    // The reading refers to the decoder's own fields, which the clean-up empties once use returns,
    // so use must copy whatever it wants to keep.
    use(TSCUMMScriptReading{FVersion, FCommands, FData, FHeaderSize, FIsVerbBlock ? &FVerbs : nullptr});
}

void TSCUMMDecoder::Describe(const std::string &fileName, TBlock &block, TJson &out)
{
    std::vector<std::string> lines;
    Decode(fileName, block, lines);
    const uint32_t header = FHeaderSize;
    out["decoder"] = GetDisplayName(block);
    out["version"] = int32_t(FVersion);
    out["instructions"] = int64_t(FInstructionCount);
    // Counted from the block's stated size, not from the bytes read: 100 bytes with an 8-byte
    // header give 92, and a size below the header gives 0.
    out["length"] = int64_t(block.Size > int32_t(header) ? block.Size - int32_t(header) : 0);
    if (FIsVerbBlock) {
        TJson &verbs = out["verbs"] = TJson::Array();
        for (const TSCUMMVerbEntry &entry : FVerbs.Entries) {
            TJson &row = verbs.Push(TJson::Object());
            row["verb"] = int64_t(entry.Verb);
            row["offset"] = int64_t(entry.Offset);
        }
    }
}

void TSCUMMDecoder::Disassemble()
{
    const uint32_t size = uint32_t(FData.size());
    FInstructionCount = 0;
    // An object without verbs has a verb block of the table's end alone.
    if (FIsVerbBlock && size == FHeaderSize)
        return;
    // The reason is stored as the single command, keyed by the data's size, so that the second
    // pass has something to write; the instruction count stays 0.
    if (size <= FHeaderSize) {
        const std::string reason = size < FHeaderSize
            ? Format("block of %d bytes, shorter than its %d-byte header", {size, FHeaderSize})
            : std::string("no instructions after the header");
        warn(reason);
        FCommands.Add(size, TSCUMMCommandEntry{0, 0, {TSCUMMArg::String(reason)}});
        return;
    }
    // This refers to the map's own slot, so a new disassembler is kept for later blocks. For a
    // version that has none the slot stays null and each attempt raises again.
    std::unique_ptr<TSCUMMDisassembler> &disassembler = disassemblers_[FVersion];
    if (!disassembler)
        disassembler = CreateSCUMMDisassembler(FVersion);
    if (!disassembler)
        throw EDecoderError(Format("Scripts of version %d cannot be listed", {FVersion}));
    disassembler->SetWarningSink([this](const std::string &message) { warn(message); });
    disassembler->Disassemble(FData.data(), size, FVersion, FHeaderSize, FCommands);
    FInstructionCount = disassembler->InstructionCount();
}

void TSCUMMDecoder::Undump()
{
    WriteVerbTable(true);
    TSCUMMUndumper undumper(WriterInput());
    undumper.Run(FVersion);
}

// FOutput is dereferenced here, so it must be set first, as Decode does inside its ReadScript
// callback.
TScriptWriterInput TSCUMMDecoder::WriterInput(const TSCUMMLabels *labels) const
{
    return TScriptWriterInput{FCommands, *FOutput, Ctx.Log, FData.data(), FHeaderSize, uint32_t(FData.size()),
                              labels};
}

bool TSCUMMDecoder::entryInCode(const TSCUMMVerbEntry &entry) const
{
    return entry.Offset >= FHeaderSize && entry.Offset < FData.size();
}

bool TSCUMMDecoder::entryAtInstruction(const TSCUMMVerbEntry &entry) const
{
    auto before = [](const TSCUMMCommands::TItem &item, uint32_t offset) { return item.first < offset; };
    // The binary search relies on the commands being in offset order. With entries at 20, 23 and
    // 27, offset 23 finds itself, while 25 finds 27 and is refused.
    const auto at = std::lower_bound(FCommands.begin(), FCommands.end(), entry.Offset, before);
    return at != FCommands.end() && at->first == entry.Offset;
}

void TSCUMMDecoder::WriteVerbTable(bool listing)
{
    if (!FIsVerbBlock)
        return;
    const uint32_t size = uint32_t(FData.size());
    auto write = [&](uint32_t row, uint32_t length, const std::string &text) {
        FOutput->push_back(listing ? TSCUMMUndumper::ListingLine(row, length, FData.data(), size, text)
                                   : Format("%.8d %s", {row, text}));
    };
    std::vector<std::string> odd;
    for (const TSCUMMVerbEntry &entry : FVerbs.Entries) {
        std::string text = Format("%s at %d", {SCUMMVerbName(entry.Verb, FVersion), entry.Offset});
        const char *note = !entryInCode(entry)           ? " (outside the code)"
                           : !entryAtInstruction(entry) ? " (inside an instruction)"
                                                        : "";
        if (*note)
            odd.push_back(text + note);
        write(entry.Row, FVerbs.RowSize, text + note);
    }
    if (listing && FVerbs.Ended)
        write(FVerbs.EndRow, FVerbs.EndSize, "end of the verb table");
    // An object without verbs would otherwise decompile to no text at all.
    if (!listing && FVerbs.Ended && FVerbs.Entries.empty())
        write(FVerbs.EndRow, FVerbs.EndSize, "; no verbs");
    // File name and block offset identify the table, so writing it again with this decoder does
    // not repeat the warnings. The notes in the text itself appear each time.
    if (!odd.empty() && warnedVerbTables_.Add(FFileName, FBlock ? FBlock->Offset : 0))
        for (const std::string &entry : odd)
            warn("entry point of " + entry);
}

TSCUMMLabels TSCUMMDecoder::VerbLabels() const
{
    TSCUMMLabels labels;
    if (!FIsVerbBlock)
        return labels;
    for (const TSCUMMVerbEntry &entry : FVerbs.Entries) {
        if (!entryInCode(entry))
            continue;
        std::string &label = labels[entry.Offset];
        // With verbs A and B at one offset the label goes from "A:" to "A" and then to "A, B:".
        // The lookup above creates an empty label for the first verb, so emptiness decides whether
        // a separator is needed.
        if (!label.empty())
            label.pop_back();  // the colon: another verb shares the entry point
        label += (label.empty() ? "" : ", ") + SCUMMVerbName(entry.Verb, FVersion) + ":";
    }
    return labels;
}

void TSCUMMDecoder::warn(const std::string &message) const
{
    const std::string tag = FBlock && FBlock->Spec ? FBlock->Spec->Tag : std::string("?");
    Ctx.Log.Warning(Format("%s script at %d: %s", {tag, FBlock ? FBlock->Offset : 0, message}));
}
