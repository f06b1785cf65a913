/*
 * Checks Format against a table of Delphi-style format strings and the text each should give.
 */
#include "uFormat.h"

#include <gtest/gtest.h>

TEST(Format, FollowsTheProgramsFormattingScheme)
{
    // An index such as "%1:s" also moves the position for what follows, so "%1:s %s" takes
    // arguments 1 and 2. A placeholder without an argument stays in the text as written.
    struct Case {
        std::string expected;
        std::string actual;
    } cases[] = {
        {"File \"a.001\" is not open", Format("File \"%s\" is not open", {"a.001"})},
        {"Invalid index: -3", Format("Invalid index: %d", {-3})},
        {"0x1F", Format("0x%x", {31})},
        {"0x001F", Format("0x%.4x", {31})},
        {"FFFFFFFF", Format("%x", {-1})},
        {"00042", Format("%.5d", {42})},
        {"ab      |", Format("%-8s|", {"ab"})},
        {"      ab|", Format("%8s|", {"ab"})},
        {"second first", Format("%1:s %0:s", {"first", "second"})},
        {"b c", Format("%1:s %s", {"a", "b", "c"})},
        {"3.141593", Format("%.7g", {3.14159265})},
        {"100%", Format("%d%%", {100})},
        {"abc", Format("%.3s", {"abcdef"})},
        {"missing %d", Format("missing %d", {})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, c.actual);
}
