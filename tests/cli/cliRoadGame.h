#pragma once
// Command-line tests on the shared version 6 road game, in a scratch folder
// of their own; skipped when the game files are missing.
#include "scratchFolder.h"

#include <gtest/gtest.h>
#include <string>

class CliRoadGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string data = fixtures::SharedDataFolder(DELVORIN_SHARED_DATA);
        if (data.empty())
            GTEST_SKIP() << "real game files not found at " DELVORIN_SHARED_DATA;
        road = data + "/scumm6-road/tentacle.001";
    }
    fixtures::ScratchFolder scratch;
    std::string road;  // the resource file
};
