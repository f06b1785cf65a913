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
#include <unistd.h>

namespace {

constexpr size_t kStreamNameLength = 63;
constexpr size_t kConverterSlack = 64;

struct TSplitName {
    std::string Directory;  // with its trailing separator, or empty
    std::string Base;       // the file name without its last extension
};

TSplitName splitChosen(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    TSplitName split;
    split.Directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    split.Base = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = split.Base.find_last_of('.');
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
    TPendingFile(const TPendingFile &) = delete;
    TPendingFile &operator=(const TPendingFile &) = delete;

    const std::string &Path() const { return temp_; }
    void MoveIntoPlace()
    {
        if (std::rename(temp_.c_str(), target_.c_str()) != 0)
            throw EViewerError(Format("Could not create AVI file \"%s\": %s", {target_, std::strerror(errno)}));
        temp_.clear();
    }

private:
    std::string target_;
    std::string temp_;
};

} // namespace

std::string AVISegmentName(const std::string &chosenPath, int32_t segment)
{
    const TSplitName split = splitChosen(chosenPath);
    if (segment == 0)
        return split.Directory + split.Base + ".avi";
    return split.Directory + Format("%s.%.2d.avi", {split.Base, segment});
}

std::string AVIFirstOfSeveralName(const std::string &chosenPath)
{
    const TSplitName split = splitChosen(chosenPath);
    return split.Directory + Format("%s.00.avi", {split.Base});
}

TVideoExport::TVideoExport(TVideoDecoder &decoder, const std::string &fileName, TBlock &block)
    : decoder_(decoder), fileName_(fileName), block_(block)
{
    handle_ = decoder_.Open(fileName, block);
    try {
        decoder_.GetVideoInfo(handle_, info_);
    } catch (...) {
        decoder_.Close(handle_);
        throw;
    }
}

TVideoExport::~TVideoExport()
{
    decoder_.Close(handle_);
}

void TVideoExport::Prepare()
{
    TFrameInfo frame;
    decoder_.GetFrameInfo(handle_, 0, frame);
    if (frame.Width <= 0 || frame.Height <= 0 || frame.Width > 16384 || frame.Height > 16384)
        throw EViewerError(Format("Cannot export frames of %dx%d pixels", {frame.Width, frame.Height}));
    if (info_.BitsPerPixel != 8 && info_.BitsPerPixel != 16 && info_.BitsPerPixel != 24)
        throw EViewerError(Format("Unsupported bitdepth: %d", {info_.BitsPerPixel}));
    width_ = frame.Width;
    height_ = frame.Height;
    // The slack lets the pixel converter read whole words past the last row.
    bits_.assign(size_t(AVIRowSize(width_, StoredBitsPerPixel())) * size_t(height_) + kConverterSlack, 0);
    // Frame 0's failure is the caller's: there is nothing to export then.
    render(0, [](const std::string &message) { throw EDecoderError(message); });
    prepared_ = true;
}

void TVideoExport::render(int32_t frameNumber, const TReport &report)
{
    TFrameInfo frame;
    std::vector<uint8_t> &pixels = pixels_;
    const int32_t bytesPerPixel = info_.BitsPerPixel / 8;
    try {
        decoder_.GetFrameInfo(handle_, frameNumber, frame);
        if (frame.Width <= 0 || frame.Height <= 0 || frame.Width > 16384 || frame.Height > 16384)
            throw EDecoderError(Format("Frame %d has no picture (%dx%d)", {frameNumber, frame.Width, frame.Height}));
        // Each frame is decoded into a zero-filled buffer; keeping the memory
        // spares a fresh allocation (and its page faults) per frame.
        pixels.assign(size_t(frame.Width) * size_t(frame.Height) * size_t(bytesPerPixel), 0);
        bool paletteChanged = false;
        decoder_.DecodeFrame(handle_, frameNumber, paletteChanged, palette_, pixels);
    } catch (const EDelvorinError &e) {
        report(e.what());
        return;  // the previous picture stays
    }
    // A frame of another size than frame 0 is drawn from the top left corner,
    // cut or padded with black.
    const int32_t rowSize = AVIRowSize(width_, StoredBitsPerPixel());
    if (frame.Width < width_ || frame.Height < height_)
        std::fill(bits_.begin(), bits_.end(), 0);
    const int32_t rows = std::min(height_, frame.Height);
    const int32_t columns = std::min(width_, frame.Width);
    for (int32_t y = 0; y < rows; ++y) {
        const uint8_t *from = pixels.data() + size_t(y) * size_t(frame.Width) * size_t(bytesPerPixel);
        uint8_t *to = bits_.data() + size_t(height_ - 1 - y) * size_t(rowSize);
        if (info_.BitsPerPixel == 8) {
            for (int32_t x = 0; x < columns; ++x) {
                const uint8_t *colour = palette_.data() + 3 * size_t(from[x]);
                to[3 * x] = colour[2];
                to[3 * x + 1] = colour[1];
                to[3 * x + 2] = colour[0];
            }
        } else {
            std::copy(from, from + size_t(columns) * size_t(bytesPerPixel), to);
        }
    }
}

bool TVideoExport::HasSound()
{
    // A handle of its own: sound packets may span frames, and the export's
    // handle must start from the first.
    const TDecoderHandle scan = decoder_.Open(fileName_, block_);
    bool found = false;
    try {
        for (int32_t f = 0; f < info_.FrameCount && !found; ++f) {
            try {
                decoder_.GetFrameAudio(scan, f, [&](const uint8_t *, int32_t size) { found = found || size > 0; });
            } catch (const EDelvorinError &) {
                // A damaged frame is reported when the export reaches it.
            }
        }
    } catch (...) {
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
        decoder_.GetFrameAudio(handle_, frameNumber, [&](const uint8_t *data, int32_t size) {
            AppendSMUSHSoundPacket(data, size, samples);
        });
    } catch (const EDelvorinError &e) {
        report(e.what());
    }
    return samples;
}

TVideoExport::TResult TVideoExport::Write(const std::string &chosenPath, const TVideoExportOptions &options,
                                          const TProgress &progress, const TReport &report)
{
    if (!prepared_)
        Prepare();
    TAVIStreamSettings settings;
    settings.Width = width_;
    settings.Height = height_;
    settings.FramesPerSecond = info_.FramesPerSecond > 0 ? info_.FramesPerSecond : 12;
    settings.BitsPerPixel = StoredBitsPerPixel();
    settings.Video = options.Video;
    settings.Audio = options.Audio;
    settings.AudioChannels = info_.AudioChannels;
    settings.AudioSampleRate = info_.AudioSampleRate;
    settings.WithAudio = info_.AudioChannels > 0 && info_.AudioSampleRate > 0 && HasSound();

    TResult result;
    int32_t frame = 0;
    for (int32_t segment = 0; frame < info_.FrameCount; ++segment) {
        const std::string name = AVISegmentName(chosenPath, segment);
        if (segment == 1) {
            const std::string first = AVIFirstOfSeveralName(chosenPath);
            if (std::rename(result.Segments[0].c_str(), first.c_str()) != 0)
                throw EViewerError(Format("Could not rename \"%s\": %s", {result.Segments[0], std::strerror(errno)}));
            result.Segments[0] = first;
        }
        TPendingFile pending(name);
        settings.VideoStreamName = Format("Delvorin5 - %s %.2d Video", {baseName(fileName_), segment});
        if (settings.VideoStreamName.size() > kStreamNameLength)
            settings.VideoStreamName.resize(kStreamNameLength);
        TAVIWriter writer(pending.Path(), name, settings);
        int64_t written = 0;
        while (frame < info_.FrameCount && written < options.SegmentBytes) {
            if (progress && !progress(frame, info_.FrameCount)) {
                result.Cancelled = true;
                return result;  // the pending segment goes with its guard
            }
            if (frame > 0)
                render(frame, report);
            written += writer.WriteFrame(frame, bits_);
            if (settings.WithAudio)
                written += writer.WriteAudio(frameSound(frame, report));
            ++frame;
        }
        writer.Finish();
        pending.MoveIntoPlace();
        result.Segments.push_back(name);
    }
    return result;
}
