/*
 * Passes each TAVIWriter call straight to a backend that the FFmpeg module opens at construction,
 * so the module is needed as soon as a writer is made.
 */
#include "uAVIWriter.h"

#include "uFFmpegModule.h"

TAVIWriter::TAVIWriter(const std::string &path, const std::string &shownName, const TAVIStreamSettings &settings)
    : backend_(FFmpegModule().OpenAVIWriter(path, shownName, settings))
{
}

// Releases the backend through its virtual destructor; Finish is not called here.
TAVIWriter::~TAVIWriter() = default;

std::span<uint8_t> TAVIWriter::FrameBuffer()
{
    return backend_->FrameBuffer();
}

int64_t TAVIWriter::WriteFrame(int32_t frameNumber)
{
    return backend_->WriteFrame(frameNumber);
}

int64_t TAVIWriter::RepeatFrame(int32_t frameNumber)
{
    return backend_->RepeatFrame(frameNumber);
}

void TAVIWriter::ContinueFrom(const TAVIWriter &previous)
{
    backend_->ContinueFrom(*previous.backend_);
}

int64_t TAVIWriter::WriteAudio(std::span<const int16_t> samples)
{
    return backend_->WriteAudio(samples);
}

void TAVIWriter::Finish()
{
    backend_->Finish();
}
