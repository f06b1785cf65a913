#pragma once
// Pictures of common formats (TGA, PNG, BMP, JPEG, GIF) are read with Qt's
// image readers, in a module of their own loaded at the first picture
// (uModuleLoader.h): the command line links no Qt, and only the commands
// that read such a picture load it. The environment variable
// DELVORIN_QTIMAGE_MODULE names another file to load.
#include <cstdint>
#include <span>
#include <string>

// The module's file name.
constexpr const char *kQtImageModuleName = "libdelvorin-qtimage.so";
// Changes whenever TQtImageModule or TPictureRead does.
constexpr int32_t kQtImageModuleVersion = 1;

enum class TPictureFault : int32_t {
    None,
    NoReader,       // Qt has no reader of the format (its plugin is not installed)
    NoSuchPicture,  // the file holds fewer pictures
    Unreadable,     // the reader gave up; Reason says why
    WrongSize,      // not of the size the header claims, or larger than the room given
};

// What the module read of a picture.
struct TPictureRead {
    TPictureFault Fault = TPictureFault::None;
    std::string Reason;  // the reader's own words for Unreadable
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Count = 0;  // pictures in the file (frames of an animated GIF)
};

// What the module offers; its entry point "DelvorinQtImageModule" returns one.
struct TQtImageModule {
    int32_t Version = kQtImageModuleVersion;
    // Picture `number` (0 the first) of a whole file in the format as Qt
    // names it ("tga", "png", "bmp", "jpeg", "gif"): its size and the
    // file's count of pictures; and, when pixels is not empty, its pixels
    // as blue, green, red and opacity bytes, rows top first, refused
    // (WrongSize) before anything is read when they need more room.
    TPictureRead (*ReadPicture)(std::span<const uint8_t> file, const char *format, int32_t number,
                                std::span<uint8_t> pixels);
};

// The module, loaded at the first call. Raises EDelvorinError saying what
// to install when it or Qt's libraries cannot be loaded.
const TQtImageModule &QtImageModule();
