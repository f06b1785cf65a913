#pragma once
// An open game file whose bytes read back XOR-decoded with the file's key.
#include "uStreams.h"
#include "uWarnedPlaces.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TResourceIndex;

class TSCUMMFile : public TStream {
public:
    // Opens the file for reading; raises EFOpenError when it cannot be opened.
    explicit TSCUMMFile(const std::string &fileName);
    ~TSCUMMFile() override;
    TSCUMMFile(const TSCUMMFile &) = delete;
    TSCUMMFile &operator=(const TSCUMMFile &) = delete;

    int32_t Read(void *buffer, int32_t count) override;
    int32_t Write(const void *, int32_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return size_; }

    // Decoded bytes at a position, without touching the shared position.
    int32_t ReadAt(int64_t position, void *buffer, int32_t count) const;
    // Up to count decoded bytes at a position, fewer where the file ends.
    std::vector<uint8_t> ReadBytes(int64_t position, int32_t count) const;
    // Up to count bytes at a position as they lie in the mapped file, when
    // they need no decoding (the file is mapped and its key is 0); else an
    // empty span. Valid while the file is open.
    std::span<const uint8_t> MappedBytes(int64_t position, int32_t count) const;
    // Typed decoded reads at a position; bytes past the end read as zero.
    uint8_t ByteAt(int64_t position) const;
    uint16_t WordAt(int64_t position) const;  // little-endian
    uint16_t WordBEAt(int64_t position) const;
    uint32_t DWordAt(int64_t position) const;  // little-endian
    uint32_t DWordBEAt(int64_t position) const;
    // length bytes, zero bytes included.
    std::string TextAt(int64_t position, int length) const;

    uint8_t XorKey() const { return xorKey_; }
    void SetXorKey(uint8_t key) { xorKey_ = key; }
    const std::string &FileName() const { return fileName_; }
    int64_t FileSize() const { return size_; }
    // The game version given by hand for this file; 0 when none was given
    // and the version comes from the file's name or contents.
    uint8_t GameVersion() const { return gameVersion_; }
    // A new version also drops what was worked out with the old one.
    void SetGameVersion(uint8_t version);
    // The places of the file whose faults were logged: while the file is
    // open, a fault is logged once however often its blocks are listed.
    TWarnedPlaces &WarnedPlaces() { return warned_; }

    // The resources the file's blocks are, worked out once (see
    // uResourceIndex.h, which builds it); null until then.
    const TResourceIndex *ResourceIndex() const { return resourceIndex_.get(); }
    void SetResourceIndex(std::unique_ptr<TResourceIndex> index);

private:
    std::string fileName_;
    int fd_ = -1;
    const uint8_t *map_ = nullptr;  // the whole file mapped, when mapping works
    int64_t size_ = 0;
    int64_t position_ = 0;
    uint8_t xorKey_ = 0;
    uint8_t gameVersion_ = 0;
    TWarnedPlaces warned_;
    std::unique_ptr<TResourceIndex> resourceIndex_;
};

// XORs count bytes with key (nothing for key 0).
void XorBytes(uint8_t *bytes, size_t count, uint8_t key);
