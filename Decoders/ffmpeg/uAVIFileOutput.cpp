/*
 * Provides an I/O context whose write callback only queues data, while one worker thread writes it
 * to the file. Both sides share the queue, its byte count, the first error and two flags under one
 * mutex, and a single condition variable signals changes. As a write returns before its data
 * reaches the file, a failure shows up at a later write, a seek or Close. Close must be called to
 * get everything written; the destructor alone drops what is still queued.
 */
#include "uAVIFileOutput.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/buffer.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace {

constexpr int kIOBufferSize = 1 << 16;

// What the write callback is handed (constant from FFmpeg 6.1 on).
#if LIBAVFORMAT_VERSION_MAJOR >= 61
using TAVIOWriteBytes = const uint8_t;
#else
using TAVIOWriteBytes = uint8_t;
#endif

int writeAll(int fd, const uint8_t *bytes, size_t size)
{
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as an error, as retrying it could loop forever.
        if (n <= 0)
            return n < 0 ? AVERROR(errno) : AVERROR(EIO);
        done += size_t(n);
    }
    return 0;
}

} // namespace

TAVIFileOutput::~TAVIFileOutput()
{
    stop();
    if (fd_ >= 0)
        ::close(fd_);
    if (io_) {
        // Freeing the context does not free its buffer, so that goes first.
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
}

bool TAVIFileOutput::Open(const std::string &path, int64_t reserveBytes)
{
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return false;
    // Without the room (a full disk, a file system that cannot) the writes
    // take their space one by one.
    reserved_ = reserveBytes > 0 && ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, off_t(reserveBytes)) == 0;
    auto *buffer = static_cast<unsigned char *>(av_malloc(kIOBufferSize));
    const auto writePacket = [](void *opaque, TAVIOWriteBytes *bytes, int size) { return write(opaque, bytes, size); };
    io_ = buffer ? avio_alloc_context(buffer, kIOBufferSize, 1, this, nullptr, writePacket, &TAVIFileOutput::seek)
                 : nullptr;
    if (!io_) {
        av_free(buffer);
        return false;
    }
    // Large writes skip the I/O buffer and reach the queue as they are.
    io_->direct = 1;
    // Started last, when all that the thread uses is set up.
    thread_ = std::thread(&TAVIFileOutput::run, this);
    return true;
}

int TAVIFileOutput::write(void *opaque, const uint8_t *bytes, int size)
{
    auto &self = *static_cast<TAVIFileOutput *>(opaque);
    if (size <= 0)
        return 0;
    TJob job;
    job.Size = size_t(size);
    job.Frame = self.lentFrame_;
    // Read without the lock, so Lend must be called on the thread that muxes.
    const AVBufferRef *lent = self.lent_;
    if (lent && bytes >= lent->data && bytes + size <= lent->data + lent->size)
        job.Buffer = av_buffer_ref(self.lent_);
    if (job.Buffer) {
        job.Data = bytes;
    } else {
        job.Copy.assign(bytes, bytes + size);
        // Moving the job in and out of the queue keeps the vector's storage, so Data stays valid;
        // a copied job would still point into the original.
        job.Data = job.Copy.data();
    }
    std::unique_lock lock(self.mutex_);
    // The limit is tested before this job is added, so one write may pass it: at 8,000,000 bytes
    // another 1,000,000 is still accepted.
    self.changed_.wait(lock, [&] { return self.queuedBytes_ < kQueueBytes || self.error_ != 0 || self.stopping_; });
    if (self.error_ != 0 || self.stopping_) {
        av_buffer_unref(&job.Buffer);
        return self.error_ != 0 ? self.error_ : AVERROR(EIO);
    }
    self.queuedBytes_ += job.Size;
    self.queue_.push_back(std::move(job));
    self.changed_.notify_all();
    return size;
}

int64_t TAVIFileOutput::seek(void *opaque, int64_t offset, int whence)
{
    auto &self = *static_cast<TAVIFileOutput *>(opaque);
    // The worker writes at the descriptor's current position, so moving it with jobs pending would
    // misplace them.
    if (const int error = self.drain(); error != 0)
        return error;
    if (whence & AVSEEK_SIZE) {
        struct stat status;
        return ::fstat(self.fd_, &status) == 0 ? int64_t(status.st_size) : AVERROR(errno);
    }
    const off_t at = ::lseek(self.fd_, off_t(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : int64_t(at);
}

void TAVIFileOutput::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        TJob job = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the pop, so drain never sees an empty queue while a job is
        // still in hand.
        writing_ = true;
        const bool failed = error_ != 0;
        lock.unlock();
        // After a failure the rest is dropped: the file is not kept.
        const int result = failed ? 0 : writeAll(fd_, job.Data, job.Size);
        av_buffer_unref(&job.Buffer);
        lock.lock();
        if (result != 0 && error_ == 0) {
            error_ = result;
            failedFrame_ = job.Frame;
        }
        // Done for dropped jobs too, or a waiting write or drain would never wake.
        queuedBytes_ -= job.Size;
        writing_ = false;
        changed_.notify_all();
    }
}

int TAVIFileOutput::drain()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return (queue_.empty() && !writing_) || !thread_.joinable(); });
    return error_;
}

void TAVIFileOutput::stop()
{
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    // Joined outside the lock, which the thread needs in order to see stopping_ and return.
    thread_.join();
    for (TJob &job : queue_)
        av_buffer_unref(&job.Buffer);
    queue_.clear();
    queuedBytes_ = 0;
}

int32_t TAVIFileOutput::FailedFrame()
{
    const std::lock_guard lock(mutex_);
    return failedFrame_;
}

int TAVIFileOutput::Close()
{
    if (fd_ < 0)
        return 0;
    // The order matters: flushing queues the last buffered bytes, drain waits for them, and stop
    // would discard them if it came earlier.
    avio_flush(io_);
    int result = drain();
    stop();
    if (result == 0)
        result = io_->error;
    // Cutting the file at its own size frees the room reserved past it.
    struct stat status;
    if (reserved_ && result == 0 && (::fstat(fd_, &status) != 0 || ::ftruncate(fd_, status.st_size) != 0))
        result = AVERROR(errno);
    if (::close(fd_) != 0 && result == 0)
        result = AVERROR(errno);
    // Makes a second Close return 0 and keeps the destructor from closing the descriptor again.
    fd_ = -1;
    return result;
}
