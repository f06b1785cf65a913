/*
 * Unpacks the pieces of a compression map one after the other into a single buffer. Each map kind
 * has its own loop, and both feed a TUnpacker, which gathers the bytes and codec names, gives the
 * warnings and caps the total size. A loop ends early once that cap is reached. Pieces of
 * unsupported codecs still take up room as silence, so what follows keeps its place in the sound.
 */
#include "uCompressedSound.h"

#include "uBundleCodecs.h"
#include "uCompressionMap.h"
#include "uFormat.h"
#include "uSoundRecords.h"

#include <algorithm>

namespace {

// No unpacked sound grows beyond what a decoded sound may hold.
constexpr size_t kMaxUnpacked = size_t(kMaxSoundSamples) * 2;

class TUnpacker {
public:
    // warn is kept by reference and has to outlive the unpacker.
    TUnpacker(int64_t offset, const TSoundWarn &warn) : offset_(offset), warn_(warn) {}

    void Codec(const std::string &name, bool supported)
    {
        auto &list = supported ? sound.Codecs : sound.Unsupported;
        // A codec already listed returns here, so the warning comes once per codec and not once
        // per piece.
        if (std::find(list.begin(), list.end(), name) != list.end())
            return;
        list.push_back(name);
        if (!supported && warn_)
            warn_(Format("The compressed sound at %d uses the codec %s, which is not supported; its pieces are "
                         "left silent", {int(offset_), name}));
    }
    void Cut(int32_t piece, size_t claimed, size_t held) const
    {
        if (warn_)
            warn_(Format("Piece %d of the compressed sound at %d claims %d bytes; %d are there",
                         {piece, int(offset_), int(claimed), int(held)}));
    }
    // False once the sound is as large as a sound may be.
    bool Append(std::span<const uint8_t> bytes)
    {
        // The size never passes the cap, so this subtraction cannot wrap. Bytes that do not fit
        // are dropped.
        const size_t room = kMaxUnpacked - sound.Bytes.size();
        sound.Bytes.insert(sound.Bytes.end(), bytes.begin(), bytes.begin() + std::ptrdiff_t(std::min(room, bytes.size())));
        return sound.Bytes.size() < kMaxUnpacked;
    }
    bool AppendSilence(size_t count)
    {
        const size_t room = kMaxUnpacked - sound.Bytes.size();
        sound.Bytes.resize(sound.Bytes.size() + std::min(room, count), 0);
        return sound.Bytes.size() < kMaxUnpacked;
    }

    TUnpackedSound sound;

private:
    int64_t offset_;
    const TSoundWarn &warn_;
};

TUnpackedSound unpackComp(const TSoundBytes &b, int64_t offset, const TSoundWarn &warn)
{
    TUnpacker unpacker(offset, warn);
    unpacker.sound.Map = "COMP";
    uint32_t count = 0;
    const std::vector<TCompEntry> entries = ParseCompMap(b.All(), count);
    // count is what the map claims, while entries holds what could be read.
    if (entries.size() < count && warn)
        warn(Format("The compression map at %d names %d pieces; %d are there", {int(offset), int(count), int(entries.size())}));
    unpacker.sound.Pieces = int32_t(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const TCompEntry &e = entries[i];
        const auto piece = b.Part(e.Offset, e.Size);
        if (piece.size() < e.Size)
            unpacker.Cut(int32_t(i), e.Size, piece.size());
        // No value means the codec is not supported, as opposed to a piece that unpacks to few
        // bytes.
        const std::optional<std::vector<uint8_t>> bytes = UnpackBundlePiece(int32_t(e.Codec), piece);
        unpacker.Codec(Format("%d", {e.Codec}), bytes.has_value());
        // A COMP entry does not record its unpacked size, so the silence is one full piece long.
        if (!(bytes ? unpacker.Append(*bytes) : unpacker.AppendSilence(kSoundPieceSize)))
            break;
    }
    // A member is not moved implicitly on return; without std::move the whole sound would be
    // copied.
    return std::move(unpacker.sound);
}

TUnpackedSound unpackMcmp(const TSoundBytes &b, int64_t offset, const TSoundWarn &warn)
{
    TUnpacker unpacker(offset, warn);
    unpacker.sound.Map = "MCMP";
    unpacker.sound.LittleEndianSamples = true;
    const TMcmpMap map = ParseMcmpMap(b.All());
    unpacker.sound.Pieces = int32_t(map.Entries.size());
    size_t at = map.DataStart;
    for (size_t i = 0; i < map.Entries.size(); ++i) {
        const TMcmpEntry &e = map.Entries[i];
        // Codec is an index into the map's names. One beyond them becomes, say, "#7" and ends up
        // in the unsupported branch.
        const std::string name = e.Codec < map.CodecNames.size() ? map.CodecNames[e.Codec] : Format("#%d", {e.Codec});
        const auto piece = b.Part(at, e.Compressed);
        if (piece.size() < e.Compressed)
            unpacker.Cut(int32_t(i), e.Compressed, piece.size());
        // MCMP entries have no offsets, so each piece starts where the last one ended. This must
        // advance for unsupported pieces too.
        at += piece.size();
        bool more;
        if (name == "NULL") {
            unpacker.Codec(name, true);
            // NULL pieces are stored as they are; the smaller of the two sizes is taken.
            more = unpacker.Append(piece.first(std::min<size_t>(piece.size(), e.Decompressed)));
        } else if (name == "VIMA") {
            unpacker.Codec(name, true);
            // The size comes from the file, so it is capped at one piece before unpacking.
            more = unpacker.Append(UnpackVimaPiece(piece, std::min<size_t>(e.Decompressed, kSoundPieceSize)));
        } else {
            unpacker.Codec(name, false);
            more = unpacker.AppendSilence(std::min<size_t>(e.Decompressed, kSoundPieceSize));
        }
        if (!more)
            break;
    }
    return std::move(unpacker.sound);
}

} // namespace

bool IsCompressedSound(std::span<const uint8_t> bytes)
{
    const TSoundBytes b(bytes);
    return b.TagAt(0, "COMP") || b.TagAt(0, "MCMP");
}

TUnpackedSound UnpackCompressedSound(std::span<const uint8_t> bytes, int64_t offset, const TSoundWarn &warn)
{
    const TSoundBytes b(bytes);
    // Whatever is not COMP is read as MCMP, so callers check with IsCompressedSound first.
    return b.TagAt(0, "COMP") ? unpackComp(b, offset, warn) : unpackMcmp(b, offset, warn);
}
