/*
 * Works out which game resource a block of an open file stands for, and where a given resource
 * lies. The constructor fills one set of tables from the file, choosing a reader by the first
 * block, and logs at most one warning. Identify asks those tables first, then its own cache, then
 * the block itself. Locate and Numbers answer rooms and directory-listed kinds straight from the
 * tables; other kinds need Resources, whose first call walks the file. Names for object images are
 * gathered room by room on demand. These const methods fill mutable caches, so calls on one index
 * must not overlap between threads.
 */
#include "uResourceIndex.h"

#include "uAnalyzer.h"
#include "uBlockTypeIndex.h"
#include "uEarlyDirectory.h"
#include "uErrors.h"
#include "uFileHandler.h"
#include "uFileKinds.h"
#include "uFormat.h"
#include "uLogger.h"
#include "uResourceTables.h"
#include "uTreeWalk.h"

#include <algorithm>

// ---- building ------------------------------------------------------------------

namespace {

// Blocks that a resource file holds and that may be saved as files of their
// own: such a file is identified by what its blocks say of themselves.
bool isSavedResourceBlock(uint8_t type)
{
    switch (type) {
    case btLFLF: case btROOM: case btSCRP: case btLSCR: case btOBCD: case btOBIM: case btENCD: case btEXCD:
    case btCOST: case btAKOS: case btSOUN: case btCHAR: case btRMSC:
        return true;
    default:
        return false;
    }
}

// Shares its upper end with isOldChunk, so a type that passes that test but not this one lies from
// btOldLE up to just before btOldRN. Both depend on the numeric order of the block type constants.
bool isOldIndexBlock(uint8_t type) { return type >= btOldRN && type <= btOld0O; }

bool isOldChunk(uint8_t type) { return type >= btOldLE && type <= btOld0O; }

// Whether the file is one of the numbered ".LFL" files of the early games.
bool isNumberedRoomFile(const std::string &fileName)
{
    // A file number of 0 does not count, so only files numbered from 1 up are taken for rooms.
    return ToUpperAscii(ExtensionOf(fileName)) == ".LFL" && EarlyFileNumber(fileName) > 0;
}

// Chooses the reader by the type of the first top-level block. A type that matches no branch
// leaves the tables as they were constructed.
void readTables(TResourceTables &tables, TAnalyzer &analyzer, TSCUMMFile &file)
{
    TAnalyzeResult top;
    analyzer.Analyze(nullptr, top);
    const uint8_t first = top.Count() > 0 ? top[0]->Spec->Index : uint8_t(btNull);
    const std::string &name = file.FileName();
    if (first == btLECF) {
        ReadChunkedTables(tables, analyzer, file, top);
    } else if (first == btV1ROOM) {
        // An btOldRO block is accepted here only under a numbered ".LFL" name, whereas btOldLE is
        // enough by itself.
        ReadEarlyTables(tables, file, top);
    } else if (first == btOldLE || (first == btOldRO && isNumberedRoomFile(name))) {
        ReadOldChunkedTables(tables, analyzer, file, top);
    } else if (first == btUnknown && top.Count() == 1 && isNumberedRoomFile(name)) {
        // A room file not cut into blocks, or a character set file.
        ReadEarlyTables(tables, file, top);
        // The family doubles as the success sign: the second reader runs only when the first one
        // did not settle on a family.
        if (tables.Family == TResourceFamily::None)
            ReadOldChunkedTables(tables, analyzer, file, top);
    } else if (isSavedResourceBlock(first)) {
        // No directory is read for a block saved alone. The version set on the file wins, and only
        // a version of 0 falls back to the one derived from the file name.
        tables.Family = TResourceFamily::Chunked;
        tables.Version = file.GameVersion() ? file.GameVersion() : GetGameVersion(name);
    } else if (isOldChunk(first) && !isOldIndexBlock(first)) {
        tables.Family = TResourceFamily::OldChunked;
    }
}

// The one warning of a file whose tables are missing or damaged.
void reportTables(const TResourceTables &tables, const std::string &fileName, const TLogger &log)
{
    // Joins the problems with "; ". With a missing index M and problems a and b the log gets the
    // single line "M; besides, a; b".
    std::string problems;
    for (const std::string &problem : tables.Problems)
        problems += (problems.empty() ? "" : "; ") + problem;
    if (!tables.MissingIndex.empty())
        log.Warning(tables.MissingIndex + (problems.empty() ? "" : "; besides, " + problems));
    else if (!problems.empty())
        log.Warning(Format("The resources of \"%s\" are identified only in part: %s", {FileNameOf(fileName), problems}));
}

} // namespace

TResourceIndex::TResourceIndex(TSCUMMFileHandler &files, const std::string &fileName, const TLogger &log)
    : files_(files), fileName_(fileName), log_(log), tables_(std::make_unique<TResourceTables>())
{
    // This check stands outside the try block, so a missing file makes the construction fail,
    // while a runtime_error raised during reading only becomes one more entry in Problems.
    TSCUMMFile *file = files.GetFile(fileName);
    if (!file)
        throw EDelvorinError("No file is given to identify the resources of");
    TAnalyzer analyzer(files, log);
    analyzer.SetFile(fileName);
    try {
        readTables(*tables_, analyzer, *file);
    } catch (const std::runtime_error &e) {
        // A damaged file: what was read so far stays; the rest is not identified.
        tables_->Problems.push_back(e.what());
    }
    // Has to follow the catch block, so that the message of an interrupted read is part of the
    // warning.
    reportTables(*tables_, fileName, log);
}

// Defined here because the header only declares TResourceTables, and the unique_ptr needs the
// complete type to delete it.
TResourceIndex::~TResourceIndex() = default;

uint8_t TResourceIndex::GameVersion() const { return tables_->Version; }

const std::string &TResourceIndex::IndexFileName() const { return tables_->IndexFile; }

std::optional<TRoomNamePlace> TResourceIndex::RoomName(int32_t room) const
{
    // Three things must hold: the room is in the table, its name has a position, and the block of
    // room names was found. A negative value marks either of the last two as absent.
    auto found = tables_->Rooms.find(room);
    if (found == tables_->Rooms.end() || found->second.NamePosition < 0 || tables_->RoomNamesBlock < 0)
        return std::nullopt;
    return TRoomNamePlace{found->second.Name, tables_->IndexFile, tables_->RoomNamesBlock, found->second.NamePosition};
}

// ---- identifying blocks --------------------------------------------------------

TResourceId TResourceIndex::Identify(const TBlock &block) const
{
    // Has to come before the key is built, which reads Spec.
    if (!block.Spec || tables_->Family == TResourceFamily::None)
        return {};
    // The type is part of the key, so blocks of different types that start at the same offset keep
    // separate identities.
    const auto key = std::make_pair(block.Offset, block.Spec->Index);
    if (auto tabled = tables_->Tabled.find(key); tabled != tables_->Tabled.end())
        return tabled->second;
    if (auto known = read_.find(key); known != read_.end())
        return known->second;
    // Only what the block told is kept: most blocks are no resource, and
    // finding that out again costs less than keeping it.
    TResourceId id = identifyFromBlock(block);
    if (id.IsKnown())
        read_[key] = id;
    return id;
}

// Combines what the block says of itself with the room that its offset falls in.
TResourceId TResourceIndex::identifyFromBlock(const TBlock &block) const
{
    const TSCUMMFile *file = files_.GetFile(fileName_);
    TResourceId id = ReadBlockIdentity(*tables_, *file, block);
    if (!id.IsKnown())
        return id;
    id.Room = tables_->RoomAt(block.Offset);
    // These scripts take the room's number as their own: the entry script of room 12 gets Number
    // 12, which is what lets "entry-script:12" find it. With an unknown room the number is -1 as
    // well.
    if (id.Kind == TResourceKind::EntryScript || id.Kind == TResourceKind::ExitScript)
        id.Number = id.Room;
    // An image without a name borrows the one from the code block with the same number in its
    // room, so the image of object 86 "door" is called "door" too.
    if (id.Kind == TResourceKind::ObjectImage && id.Name.empty())
        id.Name = objectName(id.Room, id.Number);
    return id;
}

namespace {

// The blocks below which a walk finds resources: the resource file, the
// rooms and the room scripts of every generation.
bool holdsResources(uint8_t type)
{
    switch (type) {
    case btLECF: case btLFLF: case btROOM: case btRMSC: case btOldLE: case btOldLF: case btOldRO: case btV1ROOM:
        return true;
    default:
        return false;
    }
}

// Visits every block below start (null: the file) that lies in or below the
// blocks that hold resources, in file order.
void visitResourceBlocks(TAnalyzer &analyzer, TBlock *start, const std::function<void(const TBlock &)> &visit)
{
    // Visits a block before descending into it, so a container precedes its contents. The guard is
    // asked last, only for blocks that may hold resources and do have children. The lambda sits in
    // a std::function because it calls itself.
    TWalkGuard guard(analyzer.Log());
    std::function<void(TBlock *, int)> level = [&](TBlock *parent, int depth) {
        TAnalyzeResult children;
        analyzer.Analyze(parent, children);
        for (const auto &child : children.Blocks) {
            visit(*child);
            if (holdsResources(child->Spec->Index) && analyzer.HasChildren(child.get()) &&
                guard.Enter(*child, depth + 1))
                level(child.get(), depth + 1);
        }
    };
    level(start, 0);
}

} // namespace

std::string TResourceIndex::objectName(int32_t room, int32_t object) const
{
    // An unknown room has no entry in Rooms, and the at() below would throw for it.
    if (room < 0)
        return {};
    auto names = objectNames_.find(room);
    if (names == objectNames_.end()) {
        // The room's map is stored before the walk and stays even if no object turns up, so a room
        // without objects is not walked again for the next image.
        names = objectNames_.emplace(room, std::map<int32_t, std::string>()).first;
        const TResourceTables::TRoom &place = tables_->Rooms.at(room);
        TAnalyzer analyzer(files_, log_);
        analyzer.SetFile(fileName_);
        TBlock part;
        // The room's own part of the file: its container, or the whole file.
        TBlock *start = nullptr;
        // The container is described by hand from the room table, which lets the walk start at
        // this room and skip the others.
        if (place.ContainerOffset >= 0) {
            part.Spec = analyzer.SpecByIndex(place.ContainerType);
            part.Offset = place.ContainerOffset;
            part.Size = static_cast<int32_t>(place.End - place.Start);
            start = &part;
        }
        // Only the objects' code is identified here: an image's identity asks for these names.
        visitResourceBlocks(analyzer, start, [&](const TBlock &block) {
            const uint8_t type = block.Spec->Index;
            if (type != btOBCD && type != btOldOC && type != btV1OBCD)
                return;
            const TResourceId id = Identify(block);
            // emplace keeps the first name when an object number occurs twice in the room.
            if (id.Kind == TResourceKind::Object)
                names->second.emplace(id.Number, id.Name);
        });
    }
    auto name = names->second.find(object);
    return name == names->second.end() ? std::string() : name->second;
}

// ---- finding resources ---------------------------------------------------------

void TResourceIndex::walk() const
{
    if (walked_)
        return;
    // Set before the family is checked, so a file without a family settles on an empty list at the
    // first call.
    walked_ = true;
    if (tables_->Family == TResourceFamily::None)
        return;
    TAnalyzer analyzer(files_, log_);
    analyzer.SetFile(fileName_);
    visitResourceBlocks(analyzer, nullptr, [&](const TBlock &block) {
        TResourceId id = Identify(block);
        if (id.IsKnown())
            resources_.push_back({std::move(id), block.Offset, block.Spec->Index});
    });
}

const std::vector<TResourcePlace> &TResourceIndex::Resources() const
{
    walk();
    return resources_;
}

namespace {

// Kinds that Locate and Numbers look up in ByNumber without walking the file. Rooms are handled
// the same way, but the callers test for them separately.
bool isTabledKind(TResourceKind kind)
{
    return kind == TResourceKind::Script || kind == TResourceKind::Costume || kind == TResourceKind::Sound ||
           kind == TResourceKind::Charset;
}

bool inRoom(const TResourceId &id, int32_t room) { return room < 0 || id.Room == room; }

} // namespace

std::optional<TResourcePlace> TResourceIndex::Locate(const TResourceAddress &address) const
{
    if (address.Kind == TResourceKind::Room || isTabledKind(address.Kind)) {
        auto place = tables_->ByNumber.find({address.Kind, address.Number});
        if (place == tables_->ByNumber.end())
            return std::nullopt;
        return place->second;
    }
    // The first match in file order wins. Local script numbers repeat between rooms, so the room
    // is compared too: 12/200 must not find script 200 of room 13.
    for (const TResourcePlace &place : Resources())
        if (place.Id.Kind == address.Kind && place.Id.Number == address.Number &&
            (address.Kind != TResourceKind::LocalScript || place.Id.Room == address.Room))
            return place;
    return std::nullopt;
}

std::vector<int32_t> TResourceIndex::Numbers(TResourceKind kind, int32_t room) const
{
    std::vector<int32_t> numbers;
    // The room argument has no effect on these kinds, which are numbered across the whole game.
    if (kind == TResourceKind::Room || isTabledKind(kind)) {
        for (const auto &[key, place] : tables_->ByNumber)
            if (key.first == kind)
                numbers.push_back(key.second);
    } else {
        for (const TResourcePlace &place : Resources())
            if (place.Id.Kind == kind && inRoom(place.Id, room))
                numbers.push_back(place.Id.Number);
    }
    // unique drops only neighbouring duplicates, hence the sort first. Script 200 present in rooms
    // 12 and 13 is listed once when room is -1: 201, 200, 200 becomes 200, 201.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// ---- kept with the file ----------------------------------------------------------

const TResourceIndex &ResourceIndexOf(TSCUMMFileHandler &files, const std::string &fileName, const TLogger &log)
{
    TSCUMMFile *file = files.GetFile(fileName);
    if (!file)
        throw EDelvorinError("No file is given to identify the resources of");
    // If the constructor throws, nothing is stored and the next call tries again. The returned
    // reference points into the file's own index, so it must not be kept beyond it.
    if (!file->ResourceIndex())
        file->SetResourceIndex(std::make_unique<TResourceIndex>(files, fileName, log));
    return *file->ResourceIndex();
}

const TResourceIndex &ResourceIndexOf(TAnalyzer &analyzer, const std::string &fileName)
{
    return ResourceIndexOf(analyzer.Files(), fileName, analyzer.Log());
}
