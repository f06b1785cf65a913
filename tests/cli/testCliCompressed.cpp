// delvorin-cli on compressed content: gzip-packed entries, compression maps
// and the list of codecs an AVI export can use.
#include "cliRunner.h"
#include "fixtureBuilders.h"
#include "gzipMember.h"
#include "scratchFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace fixtures;

namespace {

// Reads through stream iterators in binary mode, so no byte is translated. A file that cannot be
// opened gives empty Bytes instead of an error, and the comparison in the test then fails.
Bytes readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string readText(const std::string &path)
{
    const Bytes b = readFile(path);
    return std::string(b.begin(), b.end());
}

TEST(CliCompressed, GZipEntriesExportUnpackedAndDamagedOnesLeaveNoFile)
{
    ScratchFolder scratch;
    // 12 + 5000 + 4 = 5016 bytes, the number the trailerSize check below expects.
    const Bytes data = Concat({Text("SMUSH movie "), Filled(5000, 'x'), Text(" end")});
    Bytes badCrc = GZipMember(data);
    // A gzip member ends with eight bytes, the CRC-32 and then the unpacked size, so size() - 8 is
    // the first CRC byte. XOR with 0xFF changes it whatever its value, while the packed data and
    // the size stay right.
    badCrc[badCrc.size() - 8] ^= 0xFF;
    const Bytes member = GZipMember(data, {"movie.snm", "a comment", ""});
    const std::string bundle = scratch.File("movies.lab");
    // The cut entry keeps 30 bytes: the fixed gzip header takes 10, and the name and the comment
    // take 10 each with their closing zeros. No packed data is left, so unpacking has to stop at
    // the end of its input.
    WriteFile(bundle, LongNameBundle({{"good.snm", member},
                                      {"bad.snm", badCrc},
                                      {"cut.snm", Bytes(member.begin(), member.begin() + 30)}},
                                     false));

    const std::string out = scratch.File("good.bin");
    CliResult r = RunCliProgram({"export", bundle, "LABN/good.snm", "--decoder", "Decompressed ZLib file", "-o", out});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_EQ(data, readFile(out));

    // The name, the comment and the size come from the gzip member itself; the bundle knows the
    // entry only as good.snm.
    CliResult inspect = RunCliProgram({"inspect", bundle, "LABN/good.snm", "--decoder", "Decompressed ZLib file", "--json"});
    ASSERT_EQ(0, inspect.Status) << inspect.Err;
    EXPECT_NE(std::string::npos, inspect.Out.find("\"storedName\":\"movie.snm\"")) << inspect.Out;
    EXPECT_NE(std::string::npos, inspect.Out.find("\"comment\":\"a comment\"")) << inspect.Out;
    EXPECT_NE(std::string::npos, inspect.Out.find("\"trailerSize\":" + std::to_string(data.size()))) << inspect.Out;

    // Both failures end with the same status, so the message is what tells a wrong checksum from
    // missing data.
    struct {
        const char *Entry;
        const char *Message;
    } failures[] = {{"LABN/bad.snm", "checksum error"}, {"LABN/cut.snm", "unexpected end of compressed data"}};
    for (const auto &f : failures) {
        const std::string target = scratch.File("failed.bin");
        CliResult bad = RunCliProgram({"export", bundle, f.Entry, "--decoder", "Decompressed ZLib file", "-o", target});
        EXPECT_EQ(2, bad.Status) << f.Entry;
        EXPECT_NE(std::string::npos, bad.Err.find(f.Message)) << bad.Err;
        EXPECT_FALSE(std::filesystem::exists(target)) << f.Entry;
    }
    // Listing the whole folder also catches leftovers under other names, such as a partly written
    // file, which the check for failed.bin would miss.
    EXPECT_EQ(std::vector<std::string>({"good.bin", "movies.lab"}), [&] {
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(scratch.Path()))
            names.push_back(e.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }());
}

TEST(CliCompressed, CompressionMapsExportTheirListing)
{
    ScratchFolder scratch;
    const std::string file = scratch.File("speech.imc");
    // After the tag comes the number of pieces, then for each piece a codec byte, the unpacked
    // size and the packed size, and last the size of the name table and the table. The codec byte
    // picks the name: 0 is NULL, 1 is VIMA. The length 10 must be given to std::string, which
    // would otherwise stop at the first zero.
    WriteFile(file, Concat({Text("MCMP"), U16BE(2), Bytes{0}, U32BE(0x30), U32BE(0x30), Bytes{1}, U32BE(0x2000),
                            U32BE(0x1A3), U16BE(10), Text(std::string("NULL\0VIMA\0", 10))}));
    const std::string out = scratch.File("map.txt");
    CliResult r = RunCliProgram({"export", file, "MCMP", "--decoder", "Compression Entry List", "-o", out});
    ASSERT_EQ(0, r.Status) << r.Err;
    EXPECT_EQ("000 - NULL    : Decompressed: 0x0030, Compressed: 0x0030\n"
              "001 - VIMA    : Decompressed: 0x2000, Compressed: 0x01A3\n",
              readText(out));
    CliResult inspect = RunCliProgram({"inspect", file, "MCMP", "--decoder", "Compression Entry List", "--json"});
    ASSERT_EQ(0, inspect.Status) << inspect.Err;
    EXPECT_NE(std::string::npos, inspect.Out.find("\"codecs\":[\"NULL\",\"VIMA\"]")) << inspect.Out;
    EXPECT_NE(std::string::npos, inspect.Out.find("\"pieces\":2")) << inspect.Out;
    // The totals add up both pieces: 0x30 + 0x2000 = 48 + 8192 = 8240 unpacked, and 0x30 + 0x1A3 =
    // 48 + 419 = 467 packed.
    EXPECT_NE(std::string::npos, inspect.Out.find("\"decompressed\":8240")) << inspect.Out;
    EXPECT_NE(std::string::npos, inspect.Out.find("\"compressed\":467")) << inspect.Out;
}

TEST(CliCompressed, CodecsListUncompressedFirstAndAsJson)
{
    CliResult text = RunCliProgram({"codecs"});
    ASSERT_EQ(0, text.Status) << text.Err;
    // A find result of 0 means that the output starts with this text, which fixes the heading and
    // the first row together.
    EXPECT_EQ(0u, text.Out.find("Video compressors (--codec NAME):\n  uncompressed     Full Frames (Uncompressed)\n"));
    EXPECT_NE(std::string::npos, text.Out.find("\n  pcm              (No compression (PCM))\n"));
    EXPECT_EQ(std::string::npos, text.Out.find("rawvideo")) << "raw video is the uncompressed row";
    // The newline in front and the space behind limit the search to a row with exactly this name;
    // longer names that begin the same way do not count.
    EXPECT_EQ(std::string::npos, text.Out.find("\n  pcm_s16le ")) << "plain PCM is the PCM row";

    CliResult json = RunCliProgram({"codecs", "--json", "--rate", "44100", "--channels", "1"});
    ASSERT_EQ(0, json.Status) << json.Err;
    EXPECT_EQ(0u, json.Out.find("{\"video\":[{\"name\":\"uncompressed\",\"description\":\"Full Frames (Uncompressed)\""));
    // The closing bracket in the search text ties the end of the video list to the start of the
    // audio list, so pcm must be the first audio entry.
    EXPECT_NE(std::string::npos, json.Out.find("],\"audio\":[{\"name\":\"pcm\""));
    EXPECT_EQ(std::string::npos, json.Out.find("22050 Hz")) << "formats follow the rate asked for";
    // A surplus argument gives status 1, unlike the 2 that content which cannot be decoded gives.
    EXPECT_EQ(1, RunCliProgram({"codecs", "extra"}).Status);
}

} // namespace
