#pragma once
// The file an AVI goes to, as FFmpeg's muxer writes it: an I/O context whose
// writes are carried out by a thread of its own, so that the next frame is
// decoded and drawn while the last one goes to the file.
//
// A write from the packet being muxed (a whole frame) is queued with a
// reference to the packet's buffer, without a copy; the muxer's other
// writes (headers and indexes from its I/O buffer) are queued as copies. A
// seek waits until everything queued is written. At most kQueueBytes wait
// at a time; beyond that a write waits for the thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct AVBufferRef;
struct AVIOContext;

class TAVIFileOutput {
public:
    static constexpr size_t kQueueBytes = size_t(8) << 20;

    TAVIFileOutput() = default;
    // Stops the thread and closes the file, complete or not.
    ~TAVIFileOutput();
    TAVIFileOutput(const TAVIFileOutput &) = delete;
    TAVIFileOutput &operator=(const TAVIFileOutput &) = delete;

    // Creates (or empties) the file; false when it cannot. Space for
    // reserveBytes is taken at once where the file system can (the file
    // system then does less work per write); what is left over is given
    // back when the file is closed.
    bool Open(const std::string &path, int64_t reserveBytes = 0);
    AVIOContext *IO() const { return io_; }
    // The buffer of the packet being muxed and the frame it belongs to (none
    // and -1 after it): writes from the buffer are queued without a copy.
    void Lend(AVBufferRef *buffer, int32_t frame)
    {
        lent_ = buffer;
        lentFrame_ = frame;
    }
    // Writes everything and closes the file: 0, or the first error (an
    // AVERROR code).
    int Close();
    // The frame whose writing failed first, -1 for none (or for the
    // headers). Known once a write, a seek or Close has returned the error.
    int32_t FailedFrame();

private:
    struct TJob {
        AVBufferRef *Buffer = nullptr;  // a reference held until written, or none
        int32_t Frame = -1;
        const uint8_t *Data = nullptr;
        size_t Size = 0;
        std::vector<uint8_t> Copy;
    };

    // The I/O context's callbacks.
    static int write(void *opaque, const uint8_t *bytes, int size);
    static int64_t seek(void *opaque, int64_t offset, int whence);
    void run();
    // Waits until the queue is written; the first error, or 0.
    int drain();
    void stop();

    int fd_ = -1;
    bool reserved_ = false;
    AVIOContext *io_ = nullptr;
    AVBufferRef *lent_ = nullptr;
    int32_t lentFrame_ = -1;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<TJob> queue_;
    size_t queuedBytes_ = 0;
    bool writing_ = false;  // the thread holds a job taken from the queue
    bool stopping_ = false;
    int error_ = 0;
    int32_t failedFrame_ = -1;
    std::thread thread_;
};
