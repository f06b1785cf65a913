/*
 * Walks a game file's block tree and turns what its decoders can read into a list of export jobs,
 * and translates between option texts and enum values. The walk goes parent first: each block is
 * identified, may open a room folder or set the bundle entry, and hands that place down to its
 * children. The first matching kind of decoder decides the job, its folder and its name. Names are
 * claimed through one shared record, so the order of the walk settles which of two equal names
 * gets a number. Decoding and writing are left to whoever carries out the jobs.
 */
#include "uExportPlan.h"

#include "decoderGlyphSheet.h"
#include "decoderSCUMM.h"
#include "uAnalyzer.h"
#include "uBlockTypeIndex.h"
#include "uDecoderTable.h"
#include "uErrors.h"
#include "uExportNames.h"
#include "uFormat.h"
#include "uTreeWalk.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

// The position of a key is the value of its TExportKind: parsing turns the index found into a bit
// of the set, and ExportKindKey indexes with the enum. A new kind must take the same place in
// both.
constexpr std::array<const char *, kExportKindCount> kKindKeys = {
    "rooms", "objects", "costumes", "scripts", "sounds", "charsets", "videos", "lua", "entries"};

// Indexed by TScriptForm in the same way, so the order must follow the enum.
constexpr std::array<const char *, 3> kFormKeys = {"listing", "decompiled", "structured"};

bool isBundle(const TBlock *block)
{
    return block && block->Spec &&
           (block->Spec->ChildLayout == clLongNameBundle || block->Spec->ChildLayout == clShortNameBundle);
}

bool isRoomType(uint8_t type)
{
    return type == btLFLF || type == btROOM || type == btOldLF || type == btOldRO || type == btV1ROOM;
}

// Where the blocks being walked belong.
struct TPlace {
    std::string RoomFolder;  // "rooms/012-lab"; empty outside rooms
    // Stays -1 for a room known only by its offset, so a numbered room found inside it counts as a
    // different one.
    int32_t RoomNumber = -1;
    // While false, the old background and palette blocks of the room get jobs of their own; once a
    // room decoder has taken the room they are left to its job.
    bool RoomDecoded = false;  // a room decoder reads the room
    std::string EntryName;     // of the bundle entry that holds the block
    bool InSound = false;      // within a block whose sounds are written (they are its children's)
};

// Holds the state of one planning run: the current path, the names claimed and the jobs so far.
// Options and subtree are kept as references, so they must outlive the planner, and Plan moves the
// jobs out, so a planner serves one call.
class TPlanner {
public:
    TPlanner(TAnalyzer &analyzer, TDecoderSet &decoders, const std::string &fileName, const TExportOptions &options,
             const std::vector<int32_t> &subtree)
        : analyzer_(analyzer), decoders_(decoders), fileName_(fileName), options_(options), subtree_(subtree),
          index_(ResourceIndexOf(analyzer, fileName)), guard_(analyzer.Log()),
          baseName_(std::filesystem::path(fileName).filename().string())
    {
    }

    std::vector<TExportJob> Plan()
    {
        TBlock *root = analyzer_.RootBlock();
        // Children are analyzed only when none are there yet; those already in the tree are used
        // as they stand.
        if (root->Children.Count() == 0)
            analyzer_.Analyze(root, root->Children);
        walk(root->Children, TPlace{}, 1);
        return std::move(jobs_);
    }

private:
    // Whether the current path lies in the subtree asked for, and whether
    // the walk may lead there.
    bool inSubtree() const
    {
        // With a subtree of {2, 1}, the path {2, 1, 0} is inside and {2} is not. An empty subtree
        // takes in every path.
        return path_.size() >= subtree_.size() && std::equal(subtree_.begin(), subtree_.end(), path_.begin());
    }
    bool leadsToSubtree() const
    {
        // Compares only the part both paths have. For the subtree {2, 1}, the paths {2} and {2, 1,
        // 0} pass and {3} fails, so the walk goes down through the ancestors without entering
        // their other branches.
        const size_t n = std::min(path_.size(), subtree_.size());
        return std::equal(path_.begin(), path_.begin() + long(n), subtree_.begin());
    }

    void walk(TAnalyzeResult &blocks, const TPlace &place, int depth)
    {
        for (int32_t i = 0; i < blocks.Count(); ++i) {
            // Pushed before planning, because the subtree tests and the job's Path read it, and
            // popped at the end of each turn so that the next sibling starts from the parent's
            // path.
            path_.push_back(i);
            if (leadsToSubtree()) {
                TBlock &block = *blocks[i];
                // Ancestors of the subtree are planned too: add drops their jobs, but the room
                // folder and entry name they set are needed below. The result goes to the children
                // only, so siblings do not see each other's place.
                const TPlace inner = planBlock(block, place);
                if (analyzer_.HasChildren(&block) && guard_.Enter(block, depth)) {
                    if (block.Children.Count() == 0)
                        analyzer_.Analyze(&block, block.Children);
                    walk(block.Children, inner, depth + 1);
                }
            }
            path_.pop_back();
        }
    }

    std::string offsetName(const TBlock &block) const { return "offset-" + std::to_string(block.Offset); }

    std::string describe(const TBlock &block, const TResourceId &id) const
    {
        // The verbs are set apart in words because their job may carry the identity of the object
        // that holds them.
        if (id.IsKnown())
            return DescribeResource(id) + (block.Spec->Index == btVERB ? ", its verbs" : "");
        if (!block.Name.empty() && isBundle(block.Parent))
            return Format("the entry \"%s\"", {block.Name});
        return Format("the %s block at %d", {block.Spec->Tag, block.Offset});
    }

    void add(TExportAction action, TExportKind kind, const TBlock &block, const TResourceId &id, std::string folder,
             std::string name = {})
    {
        // One job writes a room's pictures and its objects' images: every
        // block is decoded by one job alone.
        const bool wanted = options_.Kinds.test(size_t(kind)) ||
                            (action == TExportAction::Room && options_.Kinds.test(size_t(TExportKind::Objects)));
        // Callers claim the name before this test, so a job dropped here has still used its name
        // up.
        if (!wanted || !inSubtree())
            return;
        TExportJob job;
        job.Action = action;
        job.Kind = kind;
        // A copy of the child indexes from the root down to the block, as path_ changes with the
        // next step of the walk.
        job.Path = path_;
        job.Offset = block.Offset;
        job.Type = block.Spec->Index;
        job.Tag = block.Spec->Tag;
        job.Resource = id;
        job.What = describe(block, id);
        job.Folder = std::move(folder);
        job.Name = std::move(name);
        jobs_.push_back(std::move(job));
    }

    // The folder of a room met in the walk: by its number and name, or by
    // its offset where the tables do not number it.
    TPlace enterRoom(const TBlock &block, const TResourceId &id, TPlace place)
    {
        // A block opens a room when the index numbers it as one, or when its type alone says so.
        const bool numbered = id.Kind == TResourceKind::Room;
        if (!numbered && !isRoomType(block.Spec->Index))
            return place;
        // Nested room blocks share one folder: an inner block without a number, or with the same
        // number, stays in the outer one. If an outer block has only an offset and the one inside
        // is room 12 named "lab", the inner part moves to "rooms/012-lab".
        if (!place.RoomFolder.empty() && (!numbered || id.Number == place.RoomNumber))
            return place;
        const std::string name = numbered ? NumberedName(id.Number, id.Name) : offsetName(block);
        place.RoomFolder = "rooms/" + names_.Claim("rooms", name);
        place.RoomNumber = numbered ? id.Number : -1;
        // The new folder starts undecoded, whatever was true of the room around it.
        place.RoomDecoded = false;
        return place;
    }

    TPlace planBlock(TBlock &block, TPlace place)
    {
        const TResourceId id = index_.Identify(block);
        place = enterRoom(block, id, place);
        const std::vector<TDecoder *> offered = OfferedDecoders(decoders_, fileName_, block);
        // With no decoder on offer this is null and every cast of it below fails, so the block can
        // still end up as a plain entry. Scripts and glyph sheets are looked for among all the
        // decoders offered, the other kinds only in first place; the order of the branches settles
        // blocks that match several.
        TDecoder *first = offered.empty() ? nullptr : offered.front();
        const bool entry = isBundle(block.Parent);
        if (entry)
            place.EntryName = block.Name;
        const size_t before = jobs_.size();

        if (dynamic_cast<TRoomDecoder *>(first)) {
            place.RoomDecoded = true;
            add(TExportAction::Room, TExportKind::Rooms, block, id, place.RoomFolder);
        } else if (std::any_of(offered.begin(), offered.end(),
                               [](TDecoder *d) { return dynamic_cast<TSCUMMDecoder *>(d) != nullptr; })) {
            planScript(block, id, place);
        } else if (dynamic_cast<TCostumeDecoder *>(first)) {
            const std::string name = id.Kind == TResourceKind::Costume ? NumberedName(id.Number) : offsetName(block);
            add(TExportAction::Costume, TExportKind::Costumes, block, id, "costumes/" + names_.Claim("costumes", name));
        } else if (dynamic_cast<TSoundDecoder *>(first)) {
            if (!place.InSound)
                add(TExportAction::Sound, TExportKind::Sounds, block, id, "sounds",
                    names_.Claim("sounds", nameOf(block, id, TResourceKind::Sound, place, NumberedName(id.Number))));
            // Set even when no job was added, so that sound blocks nested at any depth below this
            // one add none of their own.
            place.InSound = true;
        } else if (std::any_of(offered.begin(), offered.end(),
                               [](TDecoder *d) { return dynamic_cast<TGlyphSheetDecoder *>(d) != nullptr; })) {
            add(TExportAction::Charset, TExportKind::Charsets, block, id, "charsets",
                names_.Claim("charsets", nameOf(block, id, TResourceKind::Charset, place, std::to_string(id.Number)),
                             ".png"));
        } else if (dynamic_cast<TVideoDecoder *>(first)) {
            add(TExportAction::Video, TExportKind::Videos, block, id, "videos",
                names_.Claim("videos", SafeFileName(stem(place.EntryName.empty() ? baseName_ : place.EntryName)),
                             ".avi"));
        } else if (block.Spec->Index == btDotLUA && dynamic_cast<TTextDecoder *>(first)) {
            // The ending is tested after the name has been made plain and cut, so an ending lost
            // to the cut is put back.
            std::string name = SafeFileName(entry ? block.Name : baseName_);
            if (!name.ends_with(".lua"))
                name += ".lua";
            add(TExportAction::Lua, TExportKind::Lua, block, id, "lua", names_.Claim("lua", name));
        } else if (!place.RoomFolder.empty() && !place.RoomDecoded && dynamic_cast<TImageDecoder *>(first) &&
                   block.Spec->Index == btOldBM) {
            add(TExportAction::RoomPicture, TExportKind::Rooms, block, id, place.RoomFolder, "background.png");
        } else if (!place.RoomFolder.empty() && !place.RoomDecoded && dynamic_cast<TPaletteDecoder *>(first) &&
                   block.Spec->Index == btOldPA) {
            add(TExportAction::RoomPalette, TExportKind::Rooms, block, id, place.RoomFolder, "palette.png");
        }

        // Bundle entries, and a loose file of one block, that nothing above
        // took: what their decoder makes, or their bytes.
        const bool looseFile = block.Parent && !block.Parent->Parent && block.Parent->Children.Count() == 1 &&
                               !analyzer_.HasChildren(&block);
        // The size of the list tells whether a branch above added a job. A loose file is the
        // root's only child, with no children of its own; it is named after the file, while a
        // bundle entry goes by its own name.
        if (jobs_.size() == before && (entry || looseFile) && !dynamic_cast<TVideoDecoder *>(first))
            add(TExportAction::Entry, TExportKind::Entries, block, id, "entries",
                names_.Claim("entries", SafeFileName(entry ? block.Name : baseName_)));
        return place;
    }

    // The name of a block's output: by the game's number when the block is
    // a resource of that kind, else by its bundle entry's name or the file's
    // (without extension), else by its offset.
    std::string nameOf(const TBlock &block, const TResourceId &id, TResourceKind kind, const TPlace &place,
                       const std::string &numbered) const
    {
        // The caller works out the numbered form beforehand; it is used only when the identity is
        // of the wanted kind. Sound 4 comes out as "004", charset 4 as "4".
        if (id.Kind == kind)
            return numbered;
        if (!place.EntryName.empty())
            return SafeFileName(stem(place.EntryName));
        if (block.Parent && !block.Parent->Parent)
            return SafeFileName(stem(baseName_));
        return offsetName(block);
    }

    void planScript(TBlock &block, const TResourceId &id, const TPlace &place)
    {
        // Runs for each script block before its job is planned, though only the first block has an
        // effect.
        primeScriptVersion(block);
        std::string folder = place.RoomFolder.empty() ? "scripts" : place.RoomFolder + "/scripts", name;
        switch (block.Spec->Index) {
        case btSCRP:
        case btOldSC:
        case btV1SCRP:
            // These go to the common folder even when the block lies within a room: script 7
            // becomes "scripts/007".
            folder = "scripts";
            name = id.Kind == TResourceKind::Script ? NumberedName(id.Number) : offsetName(block);
            break;
        case btLSCR:
        case btOldLS:
            // Not padded: local script 200 of the room above gives "local-200" in
            // "rooms/012-lab/scripts".
            name = "local-" + (id.Kind == TResourceKind::LocalScript ? std::to_string(id.Number) : offsetName(block));
            break;
        case btENCD:
        case btOldEN:
        case btV1ENCD:
            name = "entry";
            break;
        case btEXCD:
        case btOldEX:
        case btV1EXCD:
            name = "exit";
            break;
        case btVERB: {
            // Named, and identified in the manifest, by the object whose
            // code holds them.
            const TResourceId object = block.Parent ? index_.Identify(*block.Parent) : TResourceId{};
            if (object.Kind == TResourceKind::Object) {
                add(TExportAction::Script, TExportKind::Scripts, block, object, folder,
                    names_.Claim(folder, "object-" + NumberedName(object.Number) + "-verbs"));
                // The job is already added under the object's identity; going on would add a
                // second one for the same block.
                return;
            }
            name = "object-" + offsetName(block) + "-verbs";
            break;
        }
        case btOldOC:
        case btV1OBCD:
            // The early games' object code holds its verbs itself.
            name = "object-" + (id.Kind == TResourceKind::Object ? NumberedName(id.Number) : offsetName(block)) +
                   "-verbs";
            break;
        default:
            // Other script blocks go by the index's number text, or by their offset when it does
            // not know them.
            name = id.IsKnown() ? SafeFileName(ResourceNumberText(id)) : offsetName(block);
        }
        add(TExportAction::Script, TExportKind::Scripts, block, id, folder, names_.Claim(folder, name));
    }

    // The game version of the file's scripts is worked out, and said, once
    // a file: here, so that what is said of the file is said while planning
    // and never by one worker or another.
    void primeScriptVersion(TBlock &block)
    {
        if (versionPrimed_)
            return;
        // Set before the attempt, so a failure is not tried again for the next script.
        versionPrimed_ = true;
        if (auto *scripts = decoders_.Find<TSCUMMDecoder>()) {
            try {
                scripts->GetScriptVersion(fileName_, block);
            } catch (const EDelvorinError &) {
                // Told again by each script's job, as its failure.
            }
        }
    }

    static std::string stem(const std::string &name)
    {
        // Only the last extension goes: "a.b.c" gives "a.b". A name whose only dot comes first
        // stays whole, so the result is not empty for it.
        const size_t dot = name.rfind('.');
        return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    }

    TAnalyzer &analyzer_;
    TDecoderSet &decoders_;
    std::string fileName_;
    const TExportOptions &options_;
    const std::vector<int32_t> &subtree_;
    const TResourceIndex &index_;
    TWalkGuard guard_;
    std::string baseName_;
    TUniqueNames names_;
    std::vector<int32_t> path_;
    std::vector<TExportJob> jobs_;
    bool versionPrimed_ = false;
};

} // namespace

const char *ExportKindKey(TExportKind kind)
{
    return kKindKeys.at(size_t(kind));
}

TExportKinds ParseExportKinds(const std::string &list)
{
    TExportKinds kinds;
    size_t start = 0;
    while (start <= list.size()) {
        // Without a further comma the key runs to the end of the list, and start then passes the
        // size and ends the loop. For "rooms,lua" the keys are at 0 to 5 and 6 to 9, then start is
        // 10.
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string key = list.substr(start, comma - start);
        const auto found = std::find(kKindKeys.begin(), kKindKeys.end(), key);
        // Keys must match exactly, without blanks around them. An empty list or a comma at the end
        // yields an empty key and is refused here too; a key given twice just sets its bit again.
        if (found == kKindKeys.end()) {
            std::string known;
            for (const char *k : kKindKeys)
                known += (known.empty() ? "" : ", ") + std::string(k);
            throw EDelvorinError(Format("no kind \"%s\" (the kinds: %s)", {key, known}));
        }
        kinds.set(size_t(found - kKindKeys.begin()));
        start = comma + 1;
    }
    return kinds;
}

std::vector<TScriptForm> ParseScriptForms(const std::string &text)
{
    if (text == "all")
        return {TScriptForm::Decompiled, TScriptForm::Listing, TScriptForm::Structured};
    for (size_t n = 0; n < kFormKeys.size(); ++n)
        if (text == kFormKeys[n])
            return {TScriptForm(n)};
    throw EDelvorinError(
        Format("no script form \"%s\" (listing, decompiled, structured or all)", {text}));
}

const char *ScriptFormKey(TScriptForm form)
{
    // Raises std::out_of_range for a value beyond the table.
    return kFormKeys.at(size_t(form));
}

std::vector<TExportJob> PlanExport(TAnalyzer &analyzer, TDecoderSet &decoders, const std::string &fileName,
                                   const TExportOptions &options, const std::vector<int32_t> &subtree)
{
    // The planner lives for this one call, so claimed names and the primed script version start
    // afresh with each plan.
    return TPlanner(analyzer, decoders, fileName, options, subtree).Plan();
}
