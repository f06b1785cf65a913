// Version 8 scripts, made from the version 8 opcode tables: 32-bit
// constants and variable references, its own opcode and sub-operation codes.
#include "scummScriptSupport.h"

#include <gtest/gtest.h>

using namespace scripttest;
using fixtures::Bytes;

TEST(SCUMMVersion8, OpcodesOfTheVersion8Tables)
{
    const Bytes code = {
        0x01, 0x05, 0x00, 0x00, 0x00,              // push-number 5
        0x02, 0x03, 0x00, 0x00, 0x40,              // push-variable locvar3
        0x02, 0x05, 0x00, 0x00, 0x80,              // push-variable bitvar5
        0x6D, 0x07, 0x00, 0x00, 0x00,              // var7 =
        0x64, 0x06, 0x00, 0x00, 0x00,              // if, 6 bytes on
        0xAC, 0x7A,                                // actor-stuff, actor-init
        0xAE, 0x99, 'O', 'K', 0x00,                // verb-stuff, verb-name "OK"
        0x8F, 0xC8,                                // say-line, print-baseop for the actor
        0x93, 0xD1, 'h', 'i', 0x00,                // print-line, print-string "hi"
        0x93, 0xC9,                                // print-line, print-end
        0x76, 0x14, 0x02, 0x00, 0x00, 0x00, 'x', 0x00,  // string var2 = "x"
        0x84, 0x66, 0x00, 0x00, 0x00, 0x00,        // override-on 0
        0x70, 0x0B, 0x09, 0x00, 0x00, 0x00,        // array-string var9
        0x9C, 0xDC,                                // cursor-on
        0xAA, 0x3E,                                // load-object
        0x16,                                      // %
        0x88, 'd', 0x00,                           // debug-windex "d"
        0xB3, 0x2A,                                // not a system code
        0x7B,                                      // end-script
    };
    const TListing listing = List(8, code);
    EXPECT_EQ(Statements(listing),
              (std::vector<std::string>{
                  "push-number 5", "push-variable locvar3", "push-variable bitvar5", "var7 =", "if 6",
                  "actor-stuff", "actor-init", "verb-stuff", "verb-name \"OK\"", "say-line", "print-baseop",
                  "print-line", "print-string \"hi\" []", "print-line", "print-end", "string var2 = \"x\" []",
                  "override-on 0", "array-string var9", "cursor-on", "load-object", "%", "debug-windex \"d\"",
                  "// Invalid SO_SYSTEM_?", "end-script"}));
    EXPECT_TRUE(listing.Warnings.empty());
    EXPECT_EQ(listing.Lines[0], "000008  01 05 00 00 00              push-number 5");
}

TEST(SCUMMVersion8, VersionSixOpcodesMeanOtherThingsHere)
{
    // 0x00 is push-number (a byte) in version 6 and unknown in version 8.
    EXPECT_EQ(Statements(List(6, {0x00, 0x05})), (std::vector<std::string>{"push-number 5"}));
    EXPECT_EQ(Statements(List(8, {0x00, 0x7B})), (std::vector<std::string>{"// Invalid opcode", "end-script"}));
    // An override must be followed by version 8's jump opcode.
    const TListing override = List(8, {0x84, 0x73, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(Statements(override), (std::vector<std::string>{"override-on 0"}));
    EXPECT_EQ(override.Warnings.size(), 1u);
}
