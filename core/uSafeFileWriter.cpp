/*
 * Builds an output file under a temporary name and renames it over the target once it is complete.
 * The constructor checks the target and creates the temporary file, Write fills it, and Commit
 * closes and renames it. Sync, where wanted, has to come before Commit, which gives up the
 * descriptor. Without a successful Commit the destructor deletes the temporary file.
 */
#include "uSafeFileWriter.h"

#include "uErrors.h"
#include "uFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The finished file is renamed over the target, which would replace a
// symbolic link, a FIFO or a device by a plain file: only a regular file (or
// nothing) may stand there.
void refuseSpecialTarget(const std::string &fileName)
{
    struct stat st {};
    // lstat looks at a link itself, where stat would follow it. A failed lstat, as when nothing
    // has that name, lets the caller go on.
    if (::lstat(fileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw EFCreateError(Format("Cannot create file \"%s\". %s", {fileName,
                                   S_ISLNK(st.st_mode) ? "It is a symbolic link and is left as it is"
                                                       : "It exists and is not a regular file"}));
}

// The umask as the kernel reports it; reading it this way changes nothing,
// where umask(2) would have to set it to read it.
bool umaskFromProc(mode_t &mask)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return false;
    char line[256];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status)) {
        unsigned value = 0;
        // The value is octal: "Umask: 0022" is read as 022, which NewFileMode turns into 0666 &
        // ~022 = 0644.
        if (std::sscanf(line, "Umask: %o", &value) == 1) {
            mask = mode_t(value);
            found = true;
        }
    }
    std::fclose(status);
    return found;
}

} // namespace

mode_t NewFileMode()
{
    mode_t mask = 0;
    if (!umaskFromProc(mask)) {
        // umask returns the old mask only by setting a new one, so the old one is put back at
        // once.
        mask = ::umask(0);
        ::umask(mask);
    }
    return 0666 & ~mask;
}

int CreateFileBeside(const std::string &target, std::string &tempName)
{
    // The same folder as the target, because rename cannot move a file to another file system.
    std::string pattern = target + ".partXXXXXX";
    const int fd = ::mkstemp(pattern.data());  // made readable by its owner alone
    if (fd < 0)
        return -1;
    // fchmod does not apply the umask, so NewFileMode has already taken it off.
    if (::fchmod(fd, NewFileMode()) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        // close and unlink may change errno, which the constructor reads for its message.
        errno = error;
        return -1;
    }
    tempName = pattern;
    return fd;
}

TSafeFileWriter::TSafeFileWriter(const std::string &fileName) : fileName_(fileName)
{
    refuseSpecialTarget(fileName);
    fd_ = CreateFileBeside(fileName, tempName_);
    if (fd_ < 0)
        throw EFCreateError(Format("Cannot create file \"%s\". %s", {fileName, std::strerror(errno)}));
}

TSafeFileWriter::~TSafeFileWriter()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && !tempName_.empty())
        ::unlink(tempName_.c_str());
}

void TSafeFileWriter::Write(const void *bytes, size_t count)
{
    const auto *p = static_cast<const char *>(bytes);
    while (count > 0) {
        ssize_t n = ::write(fd_, p, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw EWriteError(Format("Cannot write file \"%s\". %s", {fileName_, std::strerror(errno)}));
        // write may take only part of the bytes; the loop goes on with the rest.
        p += n;
        count -= static_cast<size_t>(n);
    }
}

void TSafeFileWriter::Sync()
{
    if (::fsync(fd_) != 0)
        throw EWriteError(Format("Cannot write file \"%s\". %s", {fileName_, std::strerror(errno)}));
}

void TSafeFileWriter::Commit()
{
    int fd = fd_;
    // Cleared before close, so the destructor does not close the descriptor a second time when
    // Commit throws.
    fd_ = -1;
    // close can still report a failed write, so it comes before the rename, while the old target
    // is intact.
    if (::close(fd) != 0)
        throw EWriteError(Format("Cannot write file \"%s\". %s", {fileName_, std::strerror(errno)}));
    // Something else may have appeared under the target's name since the constructor looked.
    refuseSpecialTarget(fileName_);
    if (::rename(tempName_.c_str(), fileName_.c_str()) != 0)
        throw EWriteError(Format("Cannot write file \"%s\". %s", {fileName_, std::strerror(errno)}));
    committed_ = true;
}

void WriteWholeFile(const std::string &fileName, const void *bytes, size_t count)
{
    TSafeFileWriter writer(fileName);
    writer.Write(bytes, count);
    writer.Commit();
}

int32_t TSafeFileStream::Read(void *, int32_t)
{
    return 0;
}

int32_t TSafeFileStream::Write(const void *buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    writer_.Write(buffer, size_t(count));
    written_ += count;
    return count;
}

int64_t TSafeFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    // Only an offset of 0 from the current place or the end passes, which is what Position asks
    // for. SetPosition raises even for the present position.
    if (offset != 0 || origin == soBeginning)
        throw EWriteError("An output file stream can't seek");
    return written_;
}
