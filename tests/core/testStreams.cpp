/*
 * Checks reading and writing of files from the lowest layer up: decoded reads and windows on a
 * stream, typed values, the handler that keeps files open by name, and the writers that replace a
 * target. The reading tests compare bytes worked out by hand. The writing tests mostly look at the
 * folder afterwards: a failed or abandoned write has to leave the earlier target as it was and no
 * temporary file beside it. Streams and text writers therefore need a Commit before the target
 * changes. Tests that touch the disk work in a scratch folder of their own.
 */
#include "uErrors.h"
#include "uSafeFileWriter.h"
#include "uFileHandler.h"
#include "uSCUMMFile.h"
#include "uStreams.h"
#include "uTextFileWriter.h"
#include "fixtureBuilders.h"
#include "scratchFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>

using fixtures::Bytes;

namespace {

// Reads the raw bytes, with no key applied. A file that can't be opened gives an empty result,
// just as an empty file does.
Bytes readWholeFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(SCUMMFile, ReadsDecodedWithTheFilesKey)
{
    fixtures::ScratchFolder scratch;
    fixtures::WriteFile(scratch.File("f"), {0x25, 0x00, 0xFF});
    TSCUMMFile file(scratch.File("f"));
    uint8_t b[3];
    ASSERT_EQ(3, file.Read(b, 3));
    EXPECT_EQ(0x25, b[0]);
    file.SetXorKey(0x69);
    // Setting the key twice replaces it. If the keys were combined, 0x69 ^ 0x69 would be 0 and the
    // bytes would come back undecoded.
    file.SetXorKey(0x69);
    file.SetPosition(0);
    // The read stops at the end of the file and returns 3. Decoded, the bytes are 0x25 ^ 0x69 =
    // 0x4C, 0x00 ^ 0x69 = 0x69 and 0xFF ^ 0x69 = 0x96.
    ASSERT_EQ(3, file.Read(b, 8));
    EXPECT_EQ(0x4C, b[0]);
    EXPECT_EQ(0x69, b[1]);
    EXPECT_EQ(0x96, b[2]);
    EXPECT_EQ(0, file.Read(b, 1));
    EXPECT_THROW(TSCUMMFile(scratch.File("missing")), EFOpenError);
}

TEST(BlockStream, WindowReadsAndSeeks)
{
    TMemoryStream source(Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    // The window covers bytes 4 to 13 of the source. Its position 8 is source byte 12, so only two
    // of the five bytes asked for are left.
    TSCUMMBlockStream window(source, 4, 10);
    EXPECT_EQ(10, window.Size());
    window.SetPosition(8);
    uint8_t b[5] = {};
    EXPECT_EQ(2, window.Read(b, 5));
    EXPECT_EQ(12, b[0]);
    EXPECT_EQ(13, b[1]);
    EXPECT_EQ(10, window.Position());
    EXPECT_EQ(0, window.Read(b, 5));
    EXPECT_EQ(6, window.Seek(-4, soEnd));
    // Seeking from 6 back by 8 is not held at the start of the window: the position becomes -2.
    EXPECT_EQ(-2, window.Seek(-8, soCurrent));
    EXPECT_EQ(0, window.Read(b, 1));  // negative positions read nothing
    EXPECT_EQ(0, window.Write(b, 1));
}

TEST(TypedReads, ReadValuesAndZeroPastTheEnd)
{
    TMemoryStream s(Bytes{0x41, 0x42, 0x43, 0x00, 0x44, 0x01, 0x02, 0x03, 0x04});
    EXPECT_EQ("ABC", ReadCString(s, 255));
    // The terminating zero is consumed as well, so the next read starts behind it.
    EXPECT_EQ(4, s.Position());
    EXPECT_EQ(0x44, ReadByte(s));
    s.SetPosition(5);
    EXPECT_EQ(0x04030201u, ReadDWord(s));
    s.SetPosition(5);
    EXPECT_EQ(0x01020304u, ReadDWordBE(s));
    s.SetPosition(5);
    EXPECT_EQ(0x030201u, Read24(s));
    s.SetPosition(5);
    EXPECT_EQ(0x0102, ReadWordBE(s));
    s.SetPosition(8);
    EXPECT_EQ(0x0004u, ReadWord(s));  // the missing byte reads as zero
    s.SetPosition(0);
    // The limit ends the string when no zero has come by then.
    EXPECT_EQ("AB", ReadCString(s, 2));
    s.SetPosition(7);
    // Two bytes are left and the rest is filled with zeros up to the fixed length. The expected
    // string is given its length, or it would end at the first zero.
    EXPECT_EQ(std::string("\x03\x04\0\0", 4), ReadFixedString(s, 4));
    TMemoryStream f(Bytes{0x00, 0x00, 0x80, 0x3F, 0x3F, 0x80, 0x00, 0x00});
    // 1.0 is 0x3F800000, stored here low byte first and then high byte first; the second read goes
    // on where the first stopped.
    EXPECT_FLOAT_EQ(1.0f, ReadSingle(f));
    EXPECT_FLOAT_EQ(1.0f, ReadSingleBE(f));
}

TEST(FileHandler, OpensOnceClosesAndReportsNamesNotOpen)
{
    fixtures::ScratchFolder scratch;
    fixtures::WriteFile(scratch.File("a"), {1, 2, 3});
    TSCUMMFileHandler files;
    std::vector<std::string> closed;
    files.OnCloseFile = [&](TSCUMMFileHandler &, const std::string &name) { closed.push_back(name); };
    EXPECT_TRUE(files.OpenFile(scratch.File("a")));
    TSCUMMFile *first = files.GetFile(scratch.File("a"));
    EXPECT_TRUE(files.OpenFile(scratch.File("a")));
    // The same pointer shows that the second opening kept the file object, and with it the state
    // it carries, such as its key.
    EXPECT_EQ(first, files.GetFile(scratch.File("a")));
    EXPECT_EQ(1u, files.FileNames().size());
    EXPECT_FALSE(files.OpenFile(scratch.File("missing")));
    // An empty name gives null, while any other name that is not open throws, as the next step
    // shows.
    EXPECT_EQ(nullptr, files.GetFile(""));
    try {
        files.GetFile("nope");
        FAIL() << "no error for a file that is not open";
    } catch (const EDelvorinError &e) {
        EXPECT_STREQ("File \"nope\" is not open", e.what());
    }
    files.CloseFile(scratch.File("a"));
    EXPECT_FALSE(files.IsOpen(scratch.File("a")));
    files.CloseFile("never-opened");
    // The callback is called for a name that was never opened too, so a listener can't take it as
    // proof that a file was open.
    EXPECT_EQ((std::vector<std::string>{scratch.File("a"), "never-opened"}), closed);
}

TEST(FileHandler, SaveBlockWritesDecodedBytesAndKeepsOldFileOnFailure)
{
    fixtures::ScratchFolder scratch;
    fixtures::WriteFile(scratch.File("game"), fixtures::Xored(Bytes{10, 11, 12, 13, 14, 15}, 0x69));
    TSCUMMFileHandler files;
    ASSERT_TRUE(files.OpenFile(scratch.File("game")));
    files.GetFile(scratch.File("game"))->SetXorKey(0x69);
    TBlock block;
    block.Offset = 1;
    block.Size = 3;
    // The file is stored with key 0x69. Offset 1 and size 3 select 11, 12 and 13, which are
    // written decoded.
    files.SaveBlock(scratch.File("out.dvb"), scratch.File("game"), block);
    EXPECT_EQ((Bytes{11, 12, 13}), readWholeFile(scratch.File("out.dvb")));

    // A block reaching past the end of the file fails and leaves the earlier file whole.
    block.Size = 50;
    EXPECT_THROW(files.SaveBlock(scratch.File("out.dvb"), scratch.File("game"), block), EReadError);
    EXPECT_EQ((Bytes{11, 12, 13}), readWholeFile(scratch.File("out.dvb")));
    // Only the game file and the first output are there, so the failed save has left nothing half
    // written.
    EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(scratch.Path()), {}));
    EXPECT_THROW(files.SaveBlock(scratch.File("x"), "not-open", block), EDelvorinError);
    EXPECT_THROW(files.SaveBlock(scratch.File("no/such/folder"), scratch.File("game"), block), EFCreateError);
}

TEST(SCUMMFile, RefusesWhatIsNotARegularFileWithoutWaiting)
{
    fixtures::ScratchFolder scratch;
    const std::string pipe = scratch.File("pipe.001");
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0644));
    // Opening a FIFO for reading would wait for a writer.
    for (const std::string &name : {pipe, std::string("/dev/zero"), scratch.Path().string()})
        EXPECT_THROW(TSCUMMFile file(name), EFOpenError) << name;
    // The loop above has shown that the constructor throws; this looks at the text, which has to
    // name the file and the reason.
    try {
        TSCUMMFile file(pipe);
    } catch (const EFOpenError &e) {
        EXPECT_EQ("Cannot open file \"" + pipe + "\". Not a regular file", std::string(e.what()));
    }
}

TEST(SafeFileWriter, ReplacesOnlyRegularFiles)
{
    fixtures::ScratchFolder scratch;
    const std::string target = scratch.File("target.txt");
    fixtures::WriteFile(target, fixtures::Text("old"));
    const std::string link = scratch.File("link.txt");
    std::filesystem::create_symlink(target, link);
    const std::string pipe = scratch.File("pipe.txt");
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0644));
    // Replacing the link would turn it into a plain file, and the pipe would be lost in the same
    // way, so both are refused and checked to be what they were.
    for (const std::string &name : {link, pipe})
        EXPECT_THROW(WriteWholeFile(name, "new", 3), EFCreateError) << name;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_EQ(3u, std::filesystem::file_size(target));
    // No temporary file is left behind.
    EXPECT_EQ(3, std::distance(std::filesystem::directory_iterator(scratch.Path()), {}));
    WriteWholeFile(target, "newer", 5);
    EXPECT_EQ(5u, std::filesystem::file_size(target));
}

// New files take 0666 less the umask, whichever way they are written.
TEST(SafeFileWriter, NewFilesTakeTheModeTheUmaskLeaves)
{
    fixtures::ScratchFolder scratch;
    // umask can only be read by setting it, and it holds for the whole process, so the old value
    // is kept and put back at the end.
    const mode_t saved = ::umask(022);
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(077), mode_t(002)}) {
        ::umask(mask);
        const std::string whole = scratch.File("whole" + std::to_string(mask));
        WriteWholeFile(whole, "x", 1);
        const std::string streamed = scratch.File("streamed" + std::to_string(mask));
        TSafeFileStream stream(streamed);
        stream.Write("x", 1);
        stream.Commit();
        for (const std::string &name : {whole, streamed}) {
            struct stat st {};
            ASSERT_EQ(::stat(name.c_str(), &st), 0);
            // The mask 077 takes the bits of group and others, leaving 0600; 027 leaves 0640. The
            // & 0777 removes the file type from the mode.
            EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << name;
        }
    }
    ::umask(saved);
}

TEST(SafeFileWriter, StreamReplacesTheTargetOnlyWhenCommitted)
{
    fixtures::ScratchFolder scratch;
    const std::string target = scratch.File("entry.bin");
    fixtures::WriteFile(target, fixtures::Text("old"));
    {
        // Leaving the scope without a Commit destroys the stream, which has to drop what was
        // written.
        TSafeFileStream abandoned(target);
        abandoned.Write("half", 4);
    }
    EXPECT_EQ(readWholeFile(target), fixtures::Text("old"));
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(scratch.Path()), {}));

    TSafeFileStream stream(target);
    EXPECT_EQ(stream.Write("new ", 4), 4);
    EXPECT_EQ(stream.Write("bytes", 5), 5);
    EXPECT_EQ(stream.Position(), 9);
    // The stream only goes forward; moving back to overwrite earlier bytes is an error.
    EXPECT_THROW(stream.SetPosition(0), EWriteError);
    stream.Commit();
    EXPECT_EQ(readWholeFile(target), fixtures::Text("new bytes"));
}

// Lines reach the file as UTF-8, each with a line end, also when they are
// far more than the writer buffers at once; nothing replaces the target
// until the text is complete.
TEST(TextFileWriter, WritesLatin1LinesAsUtf8)
{
    fixtures::ScratchFolder scratch;
    const std::string target = scratch.File("text.txt");
    fixtures::WriteFile(target, fixtures::Text("old"));
    // A Latin-1 byte from 0x80 up becomes two bytes: 0xE9 gives 0xC3 0xA9 and 0xA9 gives 0xC2
    // 0xA9. 0x7F is the last that stays single.
    const std::string latin1 = "caf\xE9 \xA9 \x7F done";
    const std::string utf8 = "caf\xC3\xA9 \xC2\xA9 \x7F done";
    const std::string longLine(100000, 'x');
    std::string expected;
    {
        TTextFileWriter writer(target);
        // Each line is 15 bytes of UTF-8 and a line end, 80000 bytes in all, and the long line
        // below adds 100000 in one piece.
        for (int i = 0; i < 5000; ++i) {
            writer.WriteLine(latin1);
            expected += utf8 + "\n";
        }
        writer.WriteLine("");
        writer.WriteLine(longLine);
        expected += "\n" + longLine + "\n";
        // Read while the writer is still open and much has been written: the target has to show
        // the old text until Commit.
        EXPECT_EQ(readWholeFile(target), fixtures::Text("old"));
        writer.Commit();
    }
    EXPECT_EQ(readWholeFile(target), fixtures::Text(expected));
    {
        TTextFileWriter abandoned(target);
        abandoned.WriteLine("never");
    }
    EXPECT_EQ(readWholeFile(target), fixtures::Text(expected));
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(scratch.Path()), {}));
}

// High bytes are found wherever they fall among the eight-byte steps of the
// search for them.
TEST(TextFileWriter, HighBytesAtEveryPlaceOfAWordBecomeTwoBytes)
{
    // The lengths lie just below, at and just above one and two steps of eight, so the high byte
    // also falls into the rest behind the last full step.
    for (size_t length : {1u, 7u, 8u, 9u, 16u, 17u}) {
        for (size_t at = 0; at < length; ++at) {
            std::string latin1(length, 'a'), utf8(length, 'a');
            latin1[at] = '\xFF';
            utf8.replace(at, 1, "\xC3\xBF");
            // Text already in the string has to stay in front, since the function appends.
            std::string out = "head ";
            AppendLatin1AsUtf8(out, latin1);
            EXPECT_EQ("head " + utf8, out) << "length " << length << ", at " << at;
        }
    }
}
