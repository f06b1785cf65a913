// Writes a SMUSH video made by the test encoder, for timing whole commands
// side by side (our AVI export against FFmpeg's on the same file):
//   delvorin-bench-video OUT.san [FRAMES [WIDTH HEIGHT [CODEC [sound]]]]
// CODEC is 1, 3, 37 or 47 (the default); the default video is 120 frames of
// 640 x 480 without sound.
#include "fixtureBuilders.h"
#include "smushEncoder.h"

#include <exception>
#include <iostream>
#include <string>

namespace smush = fixtures::smush;

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 7) {
        std::cerr << "usage: delvorin-bench-video OUT.san [FRAMES [WIDTH HEIGHT [CODEC [sound]]]]\n";
        return 1;
    }
    try {
        smush::VideoOptions options;
        options.FrameCount = argc > 2 ? std::stoi(argv[2]) : 120;
        options.Width = argc > 4 ? std::stoi(argv[3]) : 640;
        options.Height = argc > 4 ? std::stoi(argv[4]) : 480;
        const int codec = argc > 5 ? std::stoi(argv[5]) : 47;
        switch (codec) {
        case 1: options.Codec = smush::VideoCodec::Codec1; break;
        case 3: options.Codec = smush::VideoCodec::Codec3; break;
        case 37: options.Codec = smush::VideoCodec::Codec37; break;
        case 47: options.Codec = smush::VideoCodec::Codec47; break;
        default: std::cerr << "codec " << codec << " is not one of 1, 3, 37, 47\n"; return 1;
        }
        options.Sound = argc > 6 && std::string(argv[6]) == "sound";
        if (options.FrameCount < 1 || options.FrameCount > 65535 || options.Width < 320 || options.Height < 200) {
            std::cerr << "1 to 65535 frames of at least 320 x 200 pixels\n";
            return 1;
        }
        fixtures::WriteFile(argv[1], smush::Video(options));
    } catch (const std::exception &e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    return 0;
}
