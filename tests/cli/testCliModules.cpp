// The modules the program loads at their first use (FFmpeg for videos and
// codec lists, Qt for common pictures but TGA): without one, the commands that need
// it say what to install, and every other command works as ever.
#include "cliRunner.h"
#include "fixtureBuilders.h"
#include "scratchFolder.h"
#include "smushEncoder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// The module file a program run loads, for the commands run while it lives.
class TModuleChoice {
public:
    TModuleChoice(const std::string &variable, const std::string &path) : variable_(variable)
    {
        ::setenv(variable_.c_str(), path.c_str(), 1);
    }
    ~TModuleChoice() { ::unsetenv(variable_.c_str()); }

private:
    std::string variable_;
};

// A copy of a module whose library `needed` is renamed `absent`, which no
// system has.
Bytes moduleNeeding(const std::string &module, const std::string &needed, const std::string &absent)
{
    std::ifstream in(module, std::ios::binary);
    Bytes bytes(std::istreambuf_iterator<char>(in), {});
    auto at = std::search(bytes.begin(), bytes.end(), needed.begin(), needed.end());
    EXPECT_NE(at, bytes.end()) << module << " needs no " << needed;
    if (at != bytes.end())
        std::copy(absent.begin(), absent.end(), at);
    return bytes;
}

using Command = std::vector<std::string>;

struct TModule {
    std::string Variable, File, Shown;
    // A library it needs, and the name given to it in the broken copy.
    std::string Needs, Absent;
    // What the message says when that library is missing.
    std::string MissingLibrarySays;
    std::vector<Command> Needing, NotNeeding;
    std::string Output;  // written by a command that needs the module
};

} // namespace

TEST(CliModules, WithoutAModuleTheCommandsThatNeedItSayWhatToInstall)
{
    ScratchFolder scratch;
    smush::VideoOptions options;
    options.FrameCount = 2;
    const std::string video = scratch.File("intro.san"), avi = scratch.File("out.avi");
    WriteFile(video, smush::Video(options));
    // One white pixel; TGA, read by our own reader, needs no Qt.
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                       0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
    const std::string bundle = scratch.File("pictures.lab"), png = scratch.File("dot.png");
    WriteFile(bundle, LongNameBundle({{"arrow.tga", TrueColourTga(3, 2)}, {"dot.gif", gif}}, false));

    const TModule modules[] = {
        {"DELVORIN_FFMPEG_MODULE", DELVORIN_FFMPEG_MODULE_FILE, "FFmpeg module libdelvorin-ffmpeg.so", "libswscale.so.",
         "libswscalX.so.",
         "FFmpeg, but its library libswscalX.so.6 could not be loaded: install FFmpeg's libraries "
         "(on Debian: apt install libavformat59 libavcodec59 libavutil57 libswscale6)",
         {{"codecs"}, {"export", video, "ANIM", "--decoder", "SMUSH Video", "-o", avi}},
         {{"tree", video}, {"export", video, "ANIM", "--image", "1", "-o", scratch.File("frame.png")}},
         avi},
        {"DELVORIN_QTIMAGE_MODULE", DELVORIN_QTIMAGE_MODULE_FILE, "Qt module libdelvorin-qtimage.so", "libQt6Gui.so.",
         "libQt6GuX.so.",
         "Qt, but its library libQt6GuX.so.6 could not be loaded: install Qt's libraries "
         "(on Debian: apt install libqt6gui6 qt6-image-formats-plugins)",
         {{"export", bundle, "LABN/dot.gif", "--decoder", "GIF Image", "-o", png},
          {"inspect", bundle, "LABN/dot.gif", "--decoder", "GIF Image"}},
         {{"export", bundle, "LABN/arrow.tga", "-o", scratch.File("same.tga")},
          {"export", bundle, "LABN/arrow.tga", "--decoder", "TGA Image", "-o", scratch.File("arrow.png")},
          {"info", bundle, "LABN/dot.gif"}},
         png},
    };
    for (const TModule &module : modules) {
        const std::string missingLibrary = scratch.File("needs-missing.so"), notAModule = scratch.File("text.so");
        WriteFile(missingLibrary, moduleNeeding(module.File, module.Needs, module.Absent));
        WriteFile(notAModule, Text("not a module"));
        const struct {
            std::string File, Says;
        } faults[] = {
            {scratch.File("absent.so"),
             module.Shown + ", which is not installed (looked for " + scratch.File("absent.so") + "); reinstall the program"},
            {missingLibrary, module.MissingLibrarySays},
            {notAModule, "module \"" + notAModule + "\", which cannot be loaded: it is damaged"},
        };
        for (const auto &fault : faults) {
            TModuleChoice choice(module.Variable, fault.File);
            for (const Command &command : module.Needing) {
                const CliResult r = RunCliProgram(command);
                EXPECT_EQ(2, r.Status) << command[0];
                EXPECT_NE(std::string::npos, r.Err.find(fault.Says)) << r.Err;
                EXPECT_EQ(std::string::npos, r.Err.find("cannot open shared object")) << r.Err;
            }
            EXPECT_FALSE(fs::exists(module.Output));
            for (const Command &command : module.NotNeeding) {
                const CliResult r = RunCliProgram(command);
                EXPECT_EQ(0, r.Status) << command[0] << ": " << r.Err;
            }
        }
    }
}
