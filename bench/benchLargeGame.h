#pragma once
// The generated game of the benchmarks, the size of the largest commercial
// ones (250 rooms, 2500 each of global scripts, costumes and sounds, 40
// objects a room), written once a program to a folder of its own.
#include "gameFixtures.h"
#include "uAnalyzer.h"
#include "uFileHandler.h"
#include "uLogger.h"

#include <filesystem>
#include <string>

struct TLargeGameOnDisk {
    std::string Path;  // the resource file; its index beside it

    TLargeGameOnDisk(const std::string &folderName, fixtures::Scripts scripts)
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / folderName;
        std::filesystem::create_directories(folder);
        const fixtures::Game game = fixtures::LargeChunkedGame(250, 40, 10, scripts);
        Path = (folder / "large.001").string();
        fixtures::WriteFile(Path, game.Resource);
        fixtures::WriteFile((folder / "large.000").string(), game.Index);
    }
    ~TLargeGameOnDisk() { std::filesystem::remove_all(std::filesystem::path(Path).parent_path()); }
};

// The game of each kind of scripts, made on first use.
inline const TLargeGameOnDisk &LargeGame(fixtures::Scripts scripts)
{
    if (scripts == fixtures::Scripts::Talking) {
        static const TLargeGameOnDisk talking("delvorin-bench-talking", scripts);
        return talking;
    }
    static const TLargeGameOnDisk plain("delvorin-bench-plain", scripts);
    return plain;
}

// A game file opened afresh: nothing worked out about it yet.
struct TFreshFile {
    TLogger Log;
    TSCUMMFileHandler Files;
    TAnalyzer Analyzer{Files, Log};

    explicit TFreshFile(const std::string &path)
    {
        Files.OpenFile(path);
        Analyzer.SetFile(path);
    }
};
