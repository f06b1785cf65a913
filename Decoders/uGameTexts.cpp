/*
 * Walks the block tree of a file and hands each text it finds, with its place, to the caller's
 * sink. Collect creates the walk's state, then visit and visitChildren call each other down the
 * tree. On the way down visit keeps the current room and object in that state, and the readers of
 * names and scripts take the place of a text from it. A script or Lua chunk that raises a decoding
 * error is logged and the walk goes on with the next block.
 */
#include "uGameTexts.h"

#include "decoderSCUMM.h"
#include "decompilerBase.h"
#include "uAnalyzer.h"
#include "uBlockTypeIndex.h"
#include "uErrors.h"
#include "uFileKinds.h"
#include "uFormat.h"
#include "uGameTextForm.h"
#include "uLuaUndump.h"
#include "uResourceIndex.h"
#include "uSCUMMFile.h"
#include "uTreeWalk.h"

#include <algorithm>
#include <set>

namespace {

// btVERB, btOldOC and btV1OBCD are listed here too, but visit takes them in earlier branches,
// where the place is named after the enclosing object.
bool isScript(uint8_t type)
{
    switch (type) {
    case btSCRP: case btENCD: case btEXCD: case btLSCR: case btVERB:
    case btOldSC: case btOldLS: case btOldEN: case btOldEX: case btOldOC:
    case btV1SCRP: case btV1ENCD: case btV1EXCD: case btV1OBCD:
        return true;
    default:
        return false;
    }
}

// The blocks whose children may hold texts: files, rooms, the room scripts
// of version 8, objects with their verbs and names, bundles.
bool holdsTexts(uint8_t type)
{
    switch (type) {
    case btLECF: case btLFLF: case btROOM: case btRMSC: case btOBCD:
    case btOldLE: case btOldLF: case btOldRO: case btV1ROOM:
    case btLABN: case btLB83:
        return true;
    default:
        return false;
    }
}

// Tags padded with blanks lose them here, so that the place column reads cleanly.
std::string tagOf(const TBlock &block)
{
    std::string tag = block.Spec ? block.Spec->Tag : std::string("?");
    while (!tag.empty() && tag.back() == ' ')
        tag.pop_back();
    return tag;
}

// A resource as the place column names it: its kind and number, no name.
std::string resourceText(const TResourceId &id, const TBlock &block)
{
    switch (id.Kind) {
    case TResourceKind::None:
        return tagOf(block);
    case TResourceKind::EntryScript:
    case TResourceKind::ExitScript:
        return ResourceKindWord(id.Kind);  // the room tells which
    default:
        return std::string(ResourceKindWord(id.Kind)) + " " + std::to_string(id.Number);
    }
}

// The mnemonic, its variable named where the listing names it ("string %s =").
std::string kindOf(const TSCUMMCommandEntry &entry)
{
    // Only a variable as the first argument fills the "%s", as in "string var5 ="; otherwise the
    // mnemonic stays as it is.
    std::string kind = SCUMMTokenMnemonic(entry.Token);
    const size_t at = kind.find("%s");
    if (at != std::string::npos && !entry.Args.empty() && entry.Args[0].Kind == akVar)
        kind.replace(at, 2, SCUMMVariableName(entry.Args[0]));
    return kind;
}

// The verbs whose code an offset of a verb table's block lies in: those of
// the last entry point at or before it ("verb 2", "verb 2, verb 5"); empty
// before the first.
std::string verbsAt(const TSCUMMVerbTable &table, uint32_t codeStart, uint32_t offset, uint8_t version)
{
    // The first pass finds the highest entry offset that is not past the given one, the second
    // gathers every verb sharing it. With verbs 2 and 5 at 30 and verb 9 at 80, offset 50 belongs
    // to verbs 2 and 5. The flag is needed besides best, because an entry at offset 0 would never
    // be greater than the starting 0.
    uint32_t best = 0;
    bool found = false;
    for (const TSCUMMVerbEntry &entry : table.Entries)
        if (entry.Offset >= codeStart && entry.Offset <= offset && (!found || entry.Offset > best)) {
            best = entry.Offset;
            found = true;
        }
    std::string verbs;
    if (found)
        for (const TSCUMMVerbEntry &entry : table.Entries)
            if (entry.Offset == best)
                verbs += (verbs.empty() ? "" : ", ") + SCUMMVerbName(entry.Verb, version);
    return verbs;
}

} // namespace

// The state of one Collect call. It refers to the caller's file name and sink without owning them,
// so it must not outlive that call.
struct TGameTexts::TWalk {
    TWalk(const std::string &fileName, const TResourceIndex &index, const TGameTextSink &found, const TLogger &log)
        : FileName(fileName), Shown(FileNameOf(fileName)), Index(index), Found(found), Guard(log)
    {
    }

    const std::string &FileName;
    const std::string Shown;
    const TResourceIndex &Index;
    const TGameTextSink &Found;
    TWalkGuard Guard;
    int32_t Room = -1;
    TResourceId Object;  // the object whose blocks are being read
    // Rooms whose names were already handed on; a room met again in the walk gives its name no
    // second time.
    std::set<int32_t> NamedRooms;
    std::set<std::string> Reasons;  // of scripts passed over, each said once

    void Text(int32_t room, std::string resource, const TBlock &block, int64_t offset, std::string kind,
              std::string text) const
    {
        Found(TGameText{Shown, room, std::move(resource), block.Offset, offset, std::move(kind), std::move(text)});
    }
};

TGameTexts::TGameTexts(const TDecoderContext &context) : Ctx(context), scripts_(std::make_unique<TSCUMMDecoder>(context))
{
}

// Defined here and not in the header, where TSCUMMDecoder is only declared: the unique_ptr needs
// the complete type to delete it.
TGameTexts::~TGameTexts() = default;

void TGameTexts::Collect(const std::string &fileName, TBlock *block, const TGameTextSink &found)
{
    // Each call starts afresh, so a second Collect gives the room names and the warnings again.
    TWalk walk(fileName, ResourceIndexOf(Ctx.Files, fileName, Ctx.Log), found, Ctx.Log);
    if (block)
        visit(walk, *block, 0);
    else
        visitChildren(walk, nullptr, 0);
}

void TGameTexts::visitChildren(TWalk &walk, TBlock *parent, int depth)
{
    TAnalyzeResult children;
    Ctx.Analyzer.AnalyzeIn(walk.FileName, parent, children);
    for (const auto &child : children.Blocks)
        visit(walk, *child, depth + 1);
}

void TGameTexts::visit(TWalk &walk, TBlock &block, int depth)
{
    // Without a known type there is nothing to read the block by, and its children are not looked
    // at either.
    if (!block.Spec)
        return;
    const uint8_t type = block.Spec->Index;
    const TResourceId id = walk.Index.Identify(block);
    const int32_t outerRoom = walk.Room;
    const TResourceId outerObject = walk.Object;
    // A room block sets the room and gives its name; another block takes the room the index knows
    // for it, and failing that keeps the one of the block around it.
    if (id.Kind == TResourceKind::Room)
        enterRoom(walk, id.Number);
    else if (id.Room >= 0)
        walk.Room = id.Room;
    if (id.Kind == TResourceKind::Object)
        walk.Object = id;

    if (type == btOBNA) {
        objectName(walk, block, int64_t(block.Offset) + 8, block.End());
    } else if (type == btOldOC || type == btV1OBCD) {
        // The name's place is a header byte; the code follows the name.
        const TSCUMMFile *file = Ctx.Files.GetFile(walk.FileName);
        // The byte here counts from the block's start: a value of 30 puts the name at offset 30. A
        // value that does not point past the byte itself, such as 0, or one that points beyond the
        // block means no name is read. The script is read either way.
        const int64_t nameByte = type == btOldOC ? 18 : 14;
        if (file && block.Size > nameByte) {
            const int64_t at = int64_t(block.Offset) + file->ByteAt(int64_t(block.Offset) + nameByte);
            if (at > int64_t(block.Offset) + nameByte && at < block.End())
                objectName(walk, block, at, block.End());
        }
        scriptTexts(walk, block, resourceText(walk.Object, block));
    } else if (type == btVERB) {
        scriptTexts(walk, block, walk.Object.IsKnown() ? resourceText(walk.Object, block) : tagOf(block));
    } else if (isScript(type)) {
        scriptTexts(walk, block, resourceText(id, block));
    } else if (type == btDotLUA) {
        luaTexts(walk, block);
    }

    // The order of the tests matters: the guard is asked only about blocks that would really be
    // descended into.
    if (holdsTexts(type) && Ctx.Analyzer.HasChildren(&block) && walk.Guard.Enter(block, depth))
        visitChildren(walk, &block, depth);
    // Put back so that the next sibling does not inherit the room or object of this block.
    walk.Room = outerRoom;
    walk.Object = outerObject;
}

void TGameTexts::enterRoom(TWalk &walk, int32_t room)
{
    // Set before the early return, since the texts inside need the room even when its name was
    // already given.
    walk.Room = room;
    if (!walk.NamedRooms.insert(room).second)
        return;
    const std::optional<TRoomNamePlace> name = walk.Index.RoomName(room);
    if (!name)
        return;
    // The name lies in the index file, not in the file being walked, so file, block and offset are
    // those of the index. That is why this goes to the sink directly and not through Text.
    walk.Found(TGameText{FileNameOf(name->IndexFile), room, "room " + std::to_string(room), name->Block,
                         name->Position - name->Block, "room-name", GameTextForm(name->Name)});
}

void TGameTexts::objectName(TWalk &walk, const TBlock &block, int64_t position, int64_t end)
{
    const TSCUMMFile *file = Ctx.Files.GetFile(walk.FileName);
    if (!file || position >= end)
        return;
    // Bounds the read when no zero byte ends the name.
    constexpr int64_t kMaxName = 255;
    std::string name = file->TextAt(position, int(std::min(end - position, kMaxName)));
    // With no zero byte, find gives npos and the smaller value keeps the whole string. An empty
    // name is still handed on.
    name.resize(std::min(name.find('\0'), name.size()));
    const std::string resource = walk.Object.IsKnown() ? resourceText(walk.Object, block) : tagOf(block);
    walk.Text(walk.Room, resource, block, position - block.Offset, "object-name", GameTextForm(name));
}

void TGameTexts::scriptTexts(TWalk &walk, TBlock &block, const std::string &resource)
{
    try {
        scripts_->ReadScript(walk.FileName, block, [&](const TSCUMMScriptReading &script) {
            const uint32_t size = uint32_t(script.Data.size());
            for (const auto &[offset, entry] : script.Commands) {
                if (entry.Token == 0)
                    continue;  // an error entry: its string is the reason
                for (const TSCUMMArg &arg : entry.Args) {
                    if (arg.Kind != akString)
                        continue;
                    std::string where = resource;
                    if (script.Verbs) {
                        // The verb is chosen by where the command lies, while the place handed on
                        // below is where its text starts.
                        const std::string verbs = verbsAt(*script.Verbs, script.HeaderSize, offset, script.Version);
                        if (!verbs.empty())
                            where += " " + verbs;
                    }
                    walk.Text(walk.Room, std::move(where), block, arg.TextOffset, kindOf(entry),
                              SCUMMMessageForm(script.Data.data(), size, arg, script.Commands.Controls(),
                                               script.Version));
                }
            }
        });
    } catch (const EDelvorinError &e) {
        // Texts handed on before the error stay with the caller; only the rest of this block is
        // lost.
        passOver(walk, block, e.what());
    }
}

void TGameTexts::luaTexts(TWalk &walk, const TBlock &block)
{
    const std::string entry = block.Name.empty() ? walk.Shown : block.Name;
    std::vector<uint8_t> bytes;
    try {
        bytes = Ctx.Files.GetFile(walk.FileName)->ReadBytes(block.Offset, block.Size);
        TLuaUndumper undumper;
        // The chunk is loaded with its place in the file, so the positions of its constants count
        // from the file's start and the block's offset is taken off again below.
        undumper.LoadChunk(bytes, block.Offset);
        // Held in a std::function so that it can call itself for nested functions.
        std::function<void(const TLuaProtoFunc &)> function = [&](const TLuaProtoFunc &f) {
            const std::string resource =
                entry + (f.IsMain() ? " main" : " function at line " + std::to_string(f.LineDefined));
            // A function's own strings come first, then those of the functions nested in it, hence
            // two passes over the same constants. Lua texts belong to no room, so -1 is passed.
            for (const TLuaObject &constant : f.Constants)
                if (constant.Kind == lkString)
                    walk.Text(-1, resource, block, constant.Position - block.Offset, "lua-string",
                              GameTextForm(constant.Str));
            for (const TLuaObject &constant : f.Constants)
                if (constant.Func)
                    function(*constant.Func);
        };
        function(undumper.Main());
    } catch (const ELuaError &e) {
        passOver(walk, block, e.what());
    } catch (const EDelvorinError &e) {
        passOver(walk, block, e.what());
    }
}

// Reasons are compared by their words alone: of several blocks failing alike, the log names only
// the first.
void TGameTexts::passOver(TWalk &walk, const TBlock &block, const std::string &reason)
{
    // A reason that holds for every script (no version known) is said once.
    if (walk.Reasons.insert(reason).second)
        Ctx.Log.Warning(Format("Texts of %s at %d in \"%s\" passed over: %s",
                               {tagOf(block), block.Offset, walk.Shown, reason}));
}
