#pragma once
// A generated version 6 game the size of the largest commercial ones (250
// rooms, 2500 each of scripts, costumes and sounds, 40 objects a room): its
// resource and index files, written once per benchmark program into a
// folder of the temporary directory and removed at its end. Its scripts do
// little, or talk (gameFixtures.h).
#include "gameFixtures.h"

#include <filesystem>
#include <string>

class TLargeGameFiles {
public:
    explicit TLargeGameFiles(const std::string &folderName, fixtures::Scripts scripts = fixtures::Scripts::Plain)
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / folderName;
        std::filesystem::create_directories(folder);
        const fixtures::Game game = fixtures::LargeChunkedGame(250, 40, 10, 1000, scripts);
        Path = (folder / "large.001").string();
        fixtures::WriteFile(Path, game.Resource);
        fixtures::WriteFile((folder / "large.000").string(), game.Index);
    }
    ~TLargeGameFiles() { std::filesystem::remove_all(std::filesystem::path(Path).parent_path()); }
    TLargeGameFiles(const TLargeGameFiles &) = delete;
    TLargeGameFiles &operator=(const TLargeGameFiles &) = delete;

    std::string Path;  // the resource file
};
