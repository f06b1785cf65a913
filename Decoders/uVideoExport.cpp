/*
 * Plays a video from its first frame and writes it as one or more AVI files. Prepare fixes the
 * frame size from frame 0, and Write runs it first if the caller has not. For each segment Write
 * opens a temporary file, then draws frame after frame with store, adds the sound from frameSound,
 * and moves the file to its final name when the size limit or the last frame is reached. A frame
 * that cannot be decoded is reported and the picture before it repeated, so the export goes on.
 */
#include "uVideoExport.h"

#include "uSMUSHSound.h"

#include "uAVIWriter.h"
#include "uErrors.h"
#include "uFormat.h"
#include "uSafeFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

constexpr size_t kStreamNameLength = 63;

struct TSplitName {
    std::string Directory;  // with its trailing separator, or empty
    std::string Base;       // the file name without its last extension
};

TSplitName splitChosen(const std::string &path)
{
    // Only the last path part is searched for a dot, so one in a directory name does no harm.
    // "/a/my.film.avi" splits into "/a/" and "my.film".
    const size_t slash = path.find_last_of('/');
    TSplitName split;
    split.Directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    split.Base = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = split.Base.find_last_of('.');
    // A leading dot is part of the name: ".intro" stays whole instead of becoming empty.
    if (dot != std::string::npos && dot > 0)
        split.Base.erase(dot);
    return split;
}

std::string baseName(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file under a temporary name beside its target, removed unless it was
// moved into place.
class TPendingFile {
public:
    explicit TPendingFile(const std::string &target) : target_(target)
    {
        // The call creates the file and fills temp_. The descriptor is closed at once, as the
        // writer is given the path instead.
        const int fd = CreateFileBeside(target, temp_);
        if (fd < 0)
            throw EViewerError(Format("Could not create AVI file \"%s\"", {target}));
        ::close(fd);
    }
    ~TPendingFile()
    {
        if (!temp_.empty())
            std::remove(temp_.c_str());
    }
    // Two guards on one temporary file would each try to remove it.
    TPendingFile(const TPendingFile &) = delete;
    TPendingFile &operator=(const TPendingFile &) = delete;

    const std::string &Path() const { return temp_; }
    void MoveIntoPlace()
    {
        if (std::rename(temp_.c_str(), target_.c_str()) != 0)
            throw EViewerError(Format("Could not create AVI file \"%s\": %s", {target_, std::strerror(errno)}));
        // An empty temp_ tells the destructor that nothing is left to remove. If the rename
        // throws, temp_ is still set and the file is cleaned up.
        temp_.clear();
    }

private:
    std::string target_;
    std::string temp_;
};

// What a segment of that many frames (or fewer, where the segment ends
// first) will take as stored frames and sound, with room for the headers
// and the index; nothing for compressed frames, whose size no one knows.
int64_t expectedBytes(const TAVIStreamSettings &settings, const TVideoExportOptions &options, int32_t framesLeft)
{
    if (!settings.Video.Encoder.empty())
        return 0;
    constexpr int64_t kChunkAndIndex = 8 + 16, kHeaders = 64 * 1024;
    const int64_t frameBytes = int64_t(AVIRowSize(settings.Width, settings.BitsPerPixel)) * settings.Height;
    int64_t soundBytes = 0;
    // The sound of one frame in 16-bit samples: 2 channels at 22050 Hz and 12 frames a second give
    // 7350 + 64 bytes. FramesPerSecond must not be zero, which Write ensures by putting 12 in its
    // place.
    if (settings.WithAudio)
        soundBytes = int64_t(settings.AudioChannels) * 2 * settings.AudioSampleRate / settings.FramesPerSecond + 64;
    const int64_t perFrame = frameBytes + soundBytes + 2 * kChunkAndIndex;
    // One frame more than fits, because Write stops only after the frame that reaches the limit.
    // At 921648 bytes per frame the default limit holds 1137 whole frames, so 1138 are counted.
    const int64_t frames = std::min<int64_t>(framesLeft, options.SegmentBytes / std::max<int64_t>(perFrame, 1) + 1);
    return kHeaders + frames * perFrame;
}

} // namespace

std::string AVISegmentName(const std::string &chosenPath, int32_t segment)
{
    const TSplitName split = splitChosen(chosenPath);
    if (segment == 0)
        return split.Directory + split.Base + ".avi";
    // The number has at least two digits: segment 3 of "intro.avi" becomes "intro.03.avi".
    return split.Directory + Format("%s.%.2d.avi", {split.Base, segment});
}

std::string AVIFirstOfSeveralName(const std::string &chosenPath)
{
    const TSplitName split = splitChosen(chosenPath);
    return split.Directory + Format("%s.00.avi", {split.Base});
}

// The decoder and the block are held by reference, so both must outlive this object.
TVideoExport::TVideoExport(TVideoDecoder &decoder, const std::string &fileName, TBlock &block)
    : decoder_(decoder), fileName_(fileName), block_(block), frames_(decoder, fileName, block, TVideoFrames::TAccess::InOrder)
{
}

TVideoExport::~TVideoExport() = default;

void TVideoExport::Prepare()
{
    TFrameInfo frame;
    decoder_.GetFrameInfo(frames_.Handle(), 0, frame);
    if (frame.Width <= 0 || frame.Height <= 0 || frame.Width > 16384 || frame.Height > 16384)
        throw EViewerError(Format("Cannot export frames of %dx%d pixels", {frame.Width, frame.Height}));
    const int32_t bits = Info().BitsPerPixel;
    if (bits != 8 && bits != 16 && bits != 24)
        throw EViewerError(Format("Unsupported bitdepth: %d", {bits}));
    width_ = frame.Width;
    height_ = frame.Height;
    // Frame 0's failure is the caller's: there is nothing to export then.
    frames_.PlayTo(0);
    // Set last, so that after a failed Prepare a later Write tries again instead of using a size
    // that was never fixed.
    prepared_ = true;
}

void TVideoExport::store(std::span<uint8_t> bits)
{
    const TDecodedImage &screen = frames_.Screen();
    const int32_t rowSize = AVIRowSize(width_, StoredBitsPerPixel());
    const int32_t rows = std::min(height_, screen.Info.Height);
    const int32_t columns = std::min(width_, screen.Info.Width);
    // The buffer needs clearing only where the drawn part will not cover it.
    if (rows < height_ || columns < width_)
        std::fill(bits.begin(), bits.end(), 0);
    // The rows drawn end at the top of the picture, which is the end of the bits.
    uint8_t *to = bits.data() + size_t(height_ - rows) * size_t(rowSize);
    // The palette is set anew for each stored frame, so a change of palette during the video is
    // followed.
    if (Info().BitsPerPixel == 8) {
        converter_.SetPalette(screen.Palette);
        converter_.Convert(screen.Pixels.data(), int32_t(screen.RowBytes), columns, rows, rowSize, to);
        return;
    }
    const size_t rowBytes = size_t(columns) * size_t(Info().BitsPerPixel / 8);
    // The source runs top first and the AVI rows bottom first, so the copy starts at the last
    // drawn row.
    for (int32_t y = rows - 1; y >= 0; --y, to += rowSize)
        std::copy_n(screen.Pixels.data() + size_t(y) * size_t(screen.RowBytes), rowBytes, to);
}

bool TVideoExport::HasSound()
{
    // A handle of its own: sound packets may span frames, and the export's
    // handle must start from the first.
    const TDecoderHandle scan = decoder_.Open(fileName_, block_);
    bool found = false;
    try {
        for (int32_t f = 0; f < Info().FrameCount && !found; ++f) {
            try {
                // Once true, found stays true even if an empty packet follows. The loop ends at
                // the first frame with sound, but a silent video is scanned to its end.
                decoder_.GetFrameAudio(scan, f, [&](const uint8_t *, int32_t size) { found = found || size > 0; });
            } catch (const EDelvorinError &) {
                // A damaged frame is reported when the export reaches it.
            }
        }
    } catch (...) {
        // The handle has no guard here, so it is closed by hand on this path as well as on the
        // normal one.
        decoder_.Close(scan);
        throw;
    }
    decoder_.Close(scan);
    return found;
}

std::vector<int16_t> TVideoExport::frameSound(int32_t frameNumber, const TReport &report)
{
    std::vector<int16_t> samples;
    try {
        // The decoder hands 16-bit samples high byte first.
        decoder_.GetFrameAudio(frames_.Handle(), frameNumber, [&](const uint8_t *data, int32_t size) {
            AppendSMUSHSoundPacket(data, size, samples);
        });
    } catch (const EDelvorinError &e) {
        if (report)
            report(e.what());
    }
    // After a failure this still returns the samples of the packets that came before it.
    return samples;
}

TVideoExport::TResult TVideoExport::Write(const std::string &chosenPath, const TVideoExportOptions &options,
                                          const TProgress &progress, const TReport &report)
{
    if (!prepared_)
        Prepare();
    const TVideoInfo &info = Info();
    TAVIStreamSettings settings;
    settings.Width = width_;
    settings.Height = height_;
    settings.FramesPerSecond = info.FramesPerSecond > 0 ? info.FramesPerSecond : 12;
    settings.BitsPerPixel = StoredBitsPerPixel();
    settings.Video = options.Video;
    settings.Audio = options.Audio;
    settings.AudioChannels = info.AudioChannels;
    settings.AudioSampleRate = info.AudioSampleRate;
    // HasSound comes last because it may read the whole video; without channels or a sample rate
    // it is not called.
    settings.WithAudio = info.AudioChannels > 0 && info.AudioSampleRate > 0 && HasSound();

    TResult result;
    std::unique_ptr<TAVIWriter> previous;  // of the segment before, for its last frame
    int32_t frame = 0;
    for (int32_t segment = 0; frame < info.FrameCount; ++segment) {
        const std::string name = AVISegmentName(chosenPath, segment);
        // The first file gets its number only once a second one is needed, so a video that fits
        // one segment keeps the plain name. The result is updated to match.
        if (segment == 1) {
            const std::string first = AVIFirstOfSeveralName(chosenPath);
            if (std::rename(result.Segments[0].c_str(), first.c_str()) != 0)
                throw EViewerError(Format("Could not rename \"%s\": %s", {result.Segments[0], std::strerror(errno)}));
            result.Segments[0] = first;
        }
        // Declared before the writer, so on an early return or a throw the writer is destroyed
        // first and the file removed after it.
        TPendingFile pending(name);
        settings.VideoStreamName = Format("Delvorin5 - %s %.2d Video", {baseName(fileName_), segment});
        if (settings.VideoStreamName.size() > kStreamNameLength)
            settings.VideoStreamName.resize(kStreamNameLength);
        settings.ExpectedBytes = expectedBytes(settings, options, info.FrameCount - frame);
        auto writer = std::make_unique<TAVIWriter>(pending.Path(), name, settings);
        // The new segment may open on a frame that cannot be decoded, and RepeatFrame then needs
        // the last picture of the segment before.
        if (previous)
            writer->ContinueFrom(*previous);
        previous.reset();
        int64_t written = 0;
        // The limit is tested before a frame, not after, so a segment may pass it by one frame and
        // its sound. With a positive SegmentBytes each segment takes at least one frame, which
        // moves the outer loop on.
        while (frame < info.FrameCount && written < options.SegmentBytes) {
            if (progress && !progress(frame, info.FrameCount)) {
                result.Cancelled = true;
                return result;  // the pending segment goes with its guard
            }
            bool drawn = true;
            // Only decoding is guarded here. Errors from writing the file pass up and end the
            // export.
            try {
                const TImageInfo &size = frames_.PlayTo(frame).Info;
                if (size.Width <= 0 || size.Height <= 0)
                    throw EDecoderError(Format("Frame %d has no picture (%dx%d)", {frame, size.Width, size.Height}));
            } catch (const EDelvorinError &e) {
                if (report)
                    report(e.what());
                drawn = false;  // the previous picture stays
            }
            if (drawn) {
                store(writer->FrameBuffer());
                written += writer->WriteFrame(frame);
            } else {
                // A frame is written even when none was drawn; leaving it out would shift later
                // pictures against the sound.
                written += writer->RepeatFrame(frame);
            }
            if (settings.WithAudio)
                written += writer->WriteAudio(frameSound(frame, report));
            ++frame;
        }
        // Finish has to come before the move, so that the final name never shows an incomplete
        // file. The name joins the result only after both have succeeded.
        writer->Finish();
        pending.MoveIntoPlace();
        result.Segments.push_back(name);
        previous = std::move(writer);
    }
    return result;
}
