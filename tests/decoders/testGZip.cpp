// gzip-packed bundle entries: members are made by zlib's own gzip writer, so
// the reader is checked against an encoder that is not ours.
#include "decoderGZip.h"
#include "decoderTestSupport.h"
#include "gzipMember.h"
#include "uDecoderTable.h"
#include "uGZipStream.h"

using namespace dectest;
using namespace fixtures;

namespace {

// Bytes that compress somewhat but not to nothing.
Bytes Sample(size_t size)
{
    Bytes out(size);
    // The fixed seed and the defined wraparound of unsigned arithmetic give the same bytes on each
    // run, so a failure can be repeated.
    uint32_t x = 12345;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245 + 12345;
        // Each seventh byte, starting with the first, is taken from the generator, and the rest
        // cycle through the letters a to m. The letters give deflate something to match, while the
        // odd bytes keep the matches short.
        out[i] = uint8_t(i % 7 == 0 ? (x >> 16) : 'a' + i % 13);
    }
    return out;
}

// The member as a ".snm" entry of a bundle, decoded by the decoder.
struct TEntryFile {
    // The member is placed behind another entry, so it doesn't start at the beginning of the
    // bundle, and decoding has to honour the entry's own position.
    explicit TEntryFile(const Bytes &entry)
        : File("entry.lab", LongNameBundle({{"before.txt", Text("x")}, {"movie.snm", entry}}, false)), Decoder(File.Context())
    {
    }
    TBlock &Entry() { return File.At({0, 1}); }
    // Goes through a fresh stream each time, so repeated calls don't add to each other's output.
    // Exceptions from the decoder pass through to the caller.
    Bytes Decode()
    {
        TMemoryStream out;
        Decoder.Decode(File.Path(), Entry(), out);
        return out.Bytes();
    }
    // Must stay above Decoder: members are built in declaration order, and Decoder's constructor
    // is handed File.Context().
    TOpenFile File;
    TGZipDecoder Decoder;
};

TEST(GZip, MembersWithAndWithoutOptionalHeaderFieldsInflateExactly)
{
    // Sizes cover no data at all, output that ends exactly on a piece boundary, and output longer
    // than 65,535 bytes. The extra field contains a zero byte, so its length of 8 is given
    // explicitly; built from the bare literal, the string would stop after three bytes.
    struct {
        const char *What;
        size_t Size;
        GZipHeader Header;
    } cases[] = {
        {"plain", 3000, {}},
        {"empty", 0, {}},
        {"exact multiple of the output piece", 4096, {}},
        {"name", 5000, {"movie.snm", "", "", false, 9}},
        {"comment", 100, {"", "line one\nline two", "", false, 1}},
        {"extra field", 70000, {"", "", std::string("AB\x04\0wxyz", 8)}},
        {"all three", 1500, {"a.snm", "note", "xy"}},
    };
    for (const auto &c : cases) {
        const Bytes data = Sample(c.Size);
        TEntryFile file(GZipMember(data, c.Header));
        EXPECT_TRUE(file.Decoder.CanDecode(file.File.Path(), file.Entry())) << c.What;
        EXPECT_EQ(file.Decode(), data) << c.What;
    }
}

TEST(GZip, ReaderKeepsTheHeaderFields)
{
    // The line break in the comment goes in as a lone LF and must come back as CR LF, while the
    // name and the extra field return unchanged.
    TMemoryStream member(GZipMember(Sample(10), {"movie.snm", "one\ntwo", "XY", false, 9}));
    TGZipReader reader(member, 0);
    EXPECT_EQ(reader.StoredFileName(), "movie.snm");
    EXPECT_EQ(reader.Comment(), "one\r\ntwo");
    EXPECT_EQ(reader.Extra(), "XY");
    EXPECT_EQ(reader.CompressionLevel(), 9);
    EXPECT_EQ(reader.OperatingSystem(), 3);
    // Constructing the reader has parsed the header but no data has been read yet, so it can't be
    // finished.
    EXPECT_FALSE(reader.Finished());
}

TEST(GZip, OnlyTheFirstOfSeveralMembersIsRead)
{
    const Bytes first = Sample(2000), second = Text("the second member");
    // A gzip file may hold several members in a row. Decoding ends with the first one, and the
    // bytes behind it are neither appended nor treated as an error.
    TEntryFile file(Concat({GZipMember(first), GZipMember(second), GZipMember(second)}));
    EXPECT_EQ(file.Decode(), first);
}

TEST(GZip, DamagedTrailersAndCutDataFail)
{
    const Bytes data = Sample(3000);
    const Bytes member = GZipMember(data);
    // A gzip member ends with 8 bytes: the CRC-32 of the data, then its length, both with the low
    // byte first. Flipping the lowest length bit turns 3000 into 3001. Each damaged copy spoils
    // one field only, so the message shows which check fired.
    const size_t trailer = member.size() - 8;
    Bytes badCrc = member, badLength = member;
    badCrc[trailer] ^= 1;
    badLength[trailer + 4] ^= 1;
    ExpectError<EGZipError>([&] { TEntryFile(badCrc).Decode(); }, "checksum error");
    ExpectError<EGZipError>([&] { TEntryFile(badLength).Decode(); }, "uncompressed size error");
    // Cut inside the deflate data: the reader runs out before the member ends.
    ExpectError<EGZipError>([&] { TEntryFile(Bytes(member.begin(), member.begin() + 40)).Decode(); },
                            "unexpected end of compressed data");
    // Cut inside the trailer.
    EXPECT_THROW(TEntryFile(Bytes(member.begin(), member.end() - 3)).Decode(), EReadError);
    // Cut inside the header.
    EXPECT_THROW(TEntryFile(Bytes(member.begin(), member.begin() + 6)).Decode(), EReadError);
}

TEST(GZip, HeaderRefusalsComeInTheirOrder)
{
    const Bytes good = GZipMember(Text("hello"));
    // Byte 3 of a gzip header holds the flags and byte 2 the compression method, where 8 means
    // deflate. The lambda works on a copy, so the cases don't affect each other.
    auto withFlags = [&](uint8_t flags) {
        Bytes b = good;
        b[3] = flags;
        return b;
    };
    Bytes notDeflate = good;
    notDeflate[2] = 7;
    // Flags 34 are 32 plus 2 and would fit two refusals; the multipart one has to win. With 32
    // alone the encryption message appears.
    struct {
        Bytes Member;
        const char *Message;
    } cases[] = {
        {GZipMember(Text("hello"), {"", "", "", true}), "multipart gzip files are not supported"},
        {withFlags(34), "multipart gzip files are not supported"},
        {withFlags(32), "encrypted gzip files are not supported"},
        {withFlags(64), "unknown flags"},
        {notDeflate, "no deflate compression"},
    };
    for (const auto &c : cases)
        ExpectError<EGZipError>([&] { TEntryFile(c.Member).Decode(); }, c.Message);

    // Here the reader's constructor itself must throw, as the signature is checked before anything
    // can be read.
    TMemoryStream notGZip(Text("PK\3\4 not gzip"));
    ExpectError<EGZipError>([&] { TGZipReader reader(notGZip, 0); }, "no gzip stream");
}

TEST(GZip, OfferedOnlyForEntriesWithTheSignature)
{
    // The last entry is a single byte, the first half of the signature. CanDecode has to answer
    // false for it, not fail by reading past its end.
    const Bytes bundle = LongNameBundle({{"packed.snm", GZipMember(Text("x"))},
                                         {"garbage.til", Concat({Bytes{0x1F, 0x8B}, Filled(30, 0xEE)})},
                                         {"plain.snm", Text("ANIM....")},
                                         {"one.tga", Bytes{0x1F}}},
                                        false);
    TOpenFile file("offered.lab", bundle);
    TDecoderSet set(file.Context());
    auto *decoder = set.Find<TGZipDecoder>();
    ASSERT_NE(decoder, nullptr);
    const bool expected[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(decoder->CanDecode(file.Path(), file.At({0, i})), expected[i]) << i;
    // 1F 8B and garbage: offered, but decoding fails with a clear message.
    TMemoryStream out;
    // The byte 0xEE stands in the method field and in the flags field, where it sets bits 2, 32
    // and 64 too. The message shows that the method is checked before the flags.
    ExpectError<EGZipError>([&] { decoder->Decode(file.Path(), file.At({0, 1}), out); }, "no deflate compression");
}

TEST(GZip, DamagedDeflateDataRaisesZLibText)
{
    Bytes member = GZipMember(Text("some data that deflates"), {});
    // Block type 3 (reserved) at the first deflate block header.
    member[10] = 0x07;
    ExpectError<EZLibError>([&] { TEntryFile(member).Decode(); }, "data error");
}

TEST(GZip, StreamsRefuseSeekingAndWriting)
{
    TMemoryStream member(GZipMember(Text("abc")));
    TGZipReader reader(member, 16);
    ExpectError<EGZipError>([&] { reader.Seek(0, soBeginning); }, "gzip stream can't perform seek");
    ExpectError<EGZipError>([&] { reader.SetSize(1); }, "gzip stream can't perform set size");
    ExpectError<EGZipError>([&] { reader.Write("x", 1); }, "gzip reader can't write");
    char out[8];
    // The refused calls above must leave the reader usable. Asking for 8 bytes gives the 3 there
    // are, and a further read gives 0 and doesn't throw.
    EXPECT_EQ(reader.Read(out, 8), 3);
    EXPECT_TRUE(reader.Finished());
    EXPECT_EQ(reader.Read(out, 8), 0);

    TMemoryStream raw(Bytes{0x4B, 0x4C, 0x4A, 0x06, 0x00});  // "abc", raw deflate
    // Negative window bits tell zlib to expect bare deflate data without a header or checksum.
    TZLibReader inflater(raw, -15, 0);
    EXPECT_EQ(inflater.Read(out, 8), 3);
    // A seek by 0 from the current place is allowed as a way to ask for the position. It counts
    // the 3 bytes produced, not the 5 compressed bytes.
    EXPECT_EQ(inflater.Seek(0, soCurrent), 3);
    ExpectError<EZLibError>([&] { inflater.Seek(1, soBeginning); }, "TZLibStream can't perform seek");
    ExpectError<EZLibError>([&] { inflater.SetSize(1); }, "TZLibStream can't perform set size");
    ExpectError<EZLibError>([&] { inflater.Write("x", 1); }, "TZLibReader can't write");
}

} // namespace
