/*
 * Serves the bytes of one regular file, opened read-only and mapped into memory when that works.
 * Copying reads meet in ReadAt, which takes bytes from the map or through pread and then XORs the
 * caller's copy, so the file itself stays unchanged. Read does this at the shared position_ and
 * advances it. MappedBytes hands out the map without a copy and therefore needs a key of 0.
 */
#include "uSCUMMFile.h"

#include "uErrors.h"
#include "uFormat.h"
#include "uResourceIndex.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// The key is repeated in all eight bytes of a word, so 0x12 becomes 0x1212121212121212 and the
// machine's byte order does not matter.
void XorBytes(uint8_t *bytes, size_t count, uint8_t key)
{
    if (key == 0)
        return;
    // Eight bytes at a time; the compiler widens this further.
    const uint64_t wide = 0x0101010101010101ull * key;
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t w;
        std::memcpy(&w, bytes + i, 8);
        w ^= wide;
        std::memcpy(bytes + i, &w, 8);
    }
    // The last 0 to 7 bytes: a count of 11 leaves bytes 8 to 10.
    for (; i < count; ++i)
        bytes[i] ^= key;
}

TSCUMMFile::TSCUMMFile(const std::string &fileName) : fileName_(fileName)
{
    // Without O_NONBLOCK, opening a FIFO would wait for a writer for ever.
    fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0)
        throw EFOpenError(Format("Cannot open file \"%s\". %s", {fileName, std::strerror(errno)}));
    struct stat st {};
    const bool statFailed = ::fstat(fd_, &st) != 0;
    if (statFailed || !S_ISREG(st.st_mode)) {
        // Folders, FIFOs, sockets and devices have no size to read up to.
        const std::string reason = statFailed            ? std::strerror(errno)
                                   : S_ISDIR(st.st_mode) ? std::strerror(EISDIR)
                                                         : "Not a regular file";
        ::close(fd_);
        // The reason was copied into a string before close, which may change errno.
        throw EFOpenError(Format("Cannot open file \"%s\". %s", {fileName, reason}));
    }
    size_ = st.st_size;
    // mmap refuses a length of 0, so an empty file stays unmapped. A failed mapping is no error:
    // ReadAt then uses pread.
    if (size_ > 0) {
        void *p = ::mmap(nullptr, static_cast<size_t>(size_), PROT_READ, MAP_SHARED, fd_, 0);
        if (p != MAP_FAILED)
            map_ = static_cast<const uint8_t *>(p);
    }
}

TSCUMMFile::~TSCUMMFile()
{
    if (map_)
        ::munmap(const_cast<uint8_t *>(map_), static_cast<size_t>(size_));
    if (fd_ >= 0)
        ::close(fd_);
}

int32_t TSCUMMFile::ReadAt(int64_t position, void *buffer, int32_t count) const
{
    if (position < 0 || count <= 0 || position >= size_)
        return 0;
    // With 12 bytes in the file, a read of 8 at position 10 is cut to 2. The result fits int32_t
    // because count does.
    int32_t n = static_cast<int32_t>(std::min<int64_t>(count, size_ - position));
    auto *out = static_cast<uint8_t *>(buffer);
    if (map_) {
        std::memcpy(out, map_ + position, static_cast<size_t>(n));
        XorBytes(out, static_cast<size_t>(n), xorKey_);
        return n;
    }
    int32_t total = 0;
    while (total < n) {
        ssize_t got = ::pread(fd_, out + total, static_cast<size_t>(n - total), position + total);
        if (got < 0 && errno == EINTR)
            continue;
        // End of file or an error ends the loop, and the caller gets the shorter count.
        if (got <= 0)
            break;
        total += static_cast<int32_t>(got);
    }
    XorBytes(out, static_cast<size_t>(total), xorKey_);
    return total;
}

std::vector<uint8_t> TSCUMMFile::ReadBytes(int64_t position, int32_t count) const
{
    if (position < 0 || count <= 0 || position >= size_)
        return {};
    // Cutting count to what the file holds before allocating keeps an oversized count from costing
    // memory.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min<int64_t>(count, size_ - position)));
    bytes.resize(static_cast<size_t>(ReadAt(position, bytes.data(), static_cast<int32_t>(bytes.size()))));
    return bytes;
}

std::span<const uint8_t> TSCUMMFile::MappedBytes(int64_t position, int32_t count) const
{
    if (!map_ || xorKey_ != 0 || position < 0 || count <= 0 || position >= size_)
        return {};
    return {map_ + position, static_cast<size_t>(std::min<int64_t>(count, size_ - position))};
}

namespace {

template <int N> void readFixed(const TSCUMMFile &file, int64_t position, uint8_t (&bytes)[N])
{
    // ReadAt leaves bytes it could not read alone and does not XOR them, so they stay zero
    // whatever the key. On a last byte that decodes to 0x34, WordAt gives 0x0034 and WordBEAt
    // 0x3400.
    std::memset(bytes, 0, N);
    file.ReadAt(position, bytes, N);
}

} // namespace

uint8_t TSCUMMFile::ByteAt(int64_t position) const
{
    uint8_t b[1];
    readFixed(*this, position, b);
    return b[0];
}

uint16_t TSCUMMFile::WordAt(int64_t position) const
{
    uint8_t b[2];
    readFixed(*this, position, b);
    return uint16_t(b[0] | b[1] << 8);
}

uint16_t TSCUMMFile::WordBEAt(int64_t position) const
{
    uint8_t b[2];
    readFixed(*this, position, b);
    return uint16_t(b[0] << 8 | b[1]);
}

uint32_t TSCUMMFile::DWordAt(int64_t position) const
{
    uint8_t b[4];
    readFixed(*this, position, b);
    // Each byte is widened first, as a byte of 0x80 or above shifted by 24 would overflow int.
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint32_t TSCUMMFile::DWordBEAt(int64_t position) const
{
    uint8_t b[4];
    readFixed(*this, position, b);
    return uint32_t(b[3]) | uint32_t(b[2]) << 8 | uint32_t(b[1]) << 16 | uint32_t(b[0]) << 24;
}

std::string TSCUMMFile::TextAt(int64_t position, int length) const
{
    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    if (length > 0)
        ReadAt(position, text.data(), length);
    return text;
}

void TSCUMMFile::SetGameVersion(uint8_t version)
{
    if (version != gameVersion_)
        resourceIndex_.reset();
    gameVersion_ = version;
}

void TSCUMMFile::SetResourceIndex(std::unique_ptr<TResourceIndex> index) { resourceIndex_ = std::move(index); }

int32_t TSCUMMFile::Read(void *buffer, int32_t count)
{
    int32_t got = ReadAt(position_, buffer, count);
    position_ += got;
    return got;
}

// The position is not clamped: one outside the file is kept, and Read there returns 0.
int64_t TSCUMMFile::Seek(int64_t offset, TSeekOrigin origin)
{
    switch (origin) {
    case soBeginning: position_ = offset; break;
    case soCurrent: position_ += offset; break;
    case soEnd: position_ = size_ + offset; break;
    }
    return position_;
}
