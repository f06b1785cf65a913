/*
 * Checks the filter text for the open dialog and the game version guessed from a file name. The
 * filter is one string of names and patterns joined by bars.
 */
#include "uFileKinds.h"

#include <gtest/gtest.h>

TEST(FileKinds, OpenFilterListsGroupsThenAllSupportedThenAll)
{
    TOpenFilter filter = BuildOpenFilter();
    // Counted from 1, the tenth of the eleven pairs is "All Supported Files".
    EXPECT_EQ(10, filter.DefaultIndex);
    const std::string &f = filter.Filter;
    EXPECT_EQ(0u, f.find("Main Resource Files|*.001;*.la1;*.la2;*.lfl;*.lec;*.sm1;|Directory Files|"));
    EXPECT_NE(std::string::npos, f.find("|Savegame Files|*.0*;*.9*;*.s0*;*.s1*;*.s2*;*.s3*;*.s4*;*.s5*;|"));
    EXPECT_NE(std::string::npos, f.find("|Delvorin Internal Files|*.dvb;*.dvm;|All Supported Files|*.001;"));
    EXPECT_EQ(f.size() - std::string("*.dvm;|All Files|*.*").size(), f.rfind("*.dvm;|All Files|*.*"));
    // Eleven pairs of name and patterns.
    EXPECT_EQ(21, std::count(f.begin(), f.end(), '|'));
}

TEST(FileKinds, GameVersionFromBaseName)
{
    struct Case {
        const char *file;
        int version;
    } cases[] = {
        {"/games/MONKEY2.001", 5}, {"monkey2.000", 5}, {"C:\\games\\COMI.LA0", 8}, {"comi2.la0", 0},
        {"tentacle.001", 6}, {"/x/ft.la1", 7}, {"scummc6.001", 0}, {"", 0},
    };
    // Folder, letter case and extension do not matter, but the rest must match whole: "comi2"
    // gives 0.
    for (const Case &c : cases)
        EXPECT_EQ(c.version, GetGameVersion(c.file)) << c.file;
}
