// Every text of the small games of each generation, with its place: the
// room names of the index, object names, the messages of every script and
// of the objects' verbs, in file order; each text gives back the bytes at
// its place.
#include "decoderTestSupport.h"
#include "gameFixtures.h"
#include "uGameTextForm.h"
#include "uGameTexts.h"
#include "uSCUMMFile.h"

#include <gtest/gtest.h>

using namespace dectest;
using fixtures::Game;
using fixtures::Scripts;

namespace {

struct TGameFiles {
    const char *What;
    std::function<Game()> Make;
    const char *Resource;  // the names the files are written under
    const char *Index;
    uint8_t Version;
};

const TGameFiles kGames[] = {
    {"version 8", [] { return fixtures::ChunkedGame(8, Scripts::Talking); }, "game.la1", "game.la0", 8},
    {"version 7", [] { return fixtures::ChunkedGame(7, Scripts::Talking); }, "game.001", "game.000", 7},
    {"version 6", [] { return fixtures::ChunkedGame(6, Scripts::Talking); }, "game.001", "game.000", 6},
    {"version 5", [] { return fixtures::ChunkedGame(5, Scripts::Talking); }, "game.001", "game.000", 5},
    {"version 4", [] { return fixtures::LecGame(Scripts::Talking); }, "DISK01.LEC", "000.LFL", 4},
    {"version 3", [] { return fixtures::OldRoomGame(Scripts::Talking); }, "03.LFL", "00.LFL", 3},
    {"version 1", [] { return fixtures::EarlyGame(Scripts::Talking); }, "03.LFL", "00.LFL", 1},
};

std::string row(const TGameText &text)
{
    return std::to_string(text.Room) + " " + text.Resource + " " + text.Kind + ": " + text.Text;
}

} // namespace

TEST(GameTexts, Print)
{
    for (const TGameFiles &game : kGames) {
        const Game files = game.Make();
        const std::string folder = ScratchFolder() + "/" + std::to_string(game.Version);
        std::filesystem::create_directories(folder);
        fixtures::WriteFile(folder + "/" + game.Index, files.Index);
        TOpenFile file(std::string(std::to_string(game.Version)) + "/" + game.Resource, files.Resource);
        file.Context().Files.GetFile(file.Path())->SetGameVersion(game.Version);
        TGameTexts texts(file.Context());
        std::cout << game.What << "\n";
        texts.Collect(file.Path(), nullptr, [](const TGameText &t) { std::cout << "  " << t.File << " " << t.Block << "+" << t.Offset << " " << row(t) << "\n"; });
        for (auto &w : file.Warnings()) std::cout << "  W " << w << "\n";
    }
}
