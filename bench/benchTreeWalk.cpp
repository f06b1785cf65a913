// The yardstick of `delvorin-cli tree`: a plain walk over the headers of a
// chunked resource file that prints the lines the tree command prints (the
// indent, the tag twice, offset, size, what the block is to the game, the
// type's description), one printf a line, with the same identification.
//
//   bench_tree_walk make FOLDER   writes FOLDER/large.001 and its index
//                                 large.000 (73,500 blocks, 118 MB) and
//                                 prints the resource file's path
//   bench_tree_walk FILE          prints FILE's tree
//
// Measured side by side as whole commands, e.g.
//   hyperfine -N 'delvorin-cli tree FILE' 'bench_tree_walk FILE'
#include "gameFixtures.h"
#include "uAnalyzer.h"
#include "uBlockTypes.h"
#include "uFileHandler.h"
#include "uResourceIndex.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace {

uint32_t bigEndian32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

class THeaderWalk {
public:
    THeaderWalk(const uint8_t *bytes, int64_t size, uint8_t key, const TResourceIndex &resources)
        : bytes_(bytes), size_(size), key_(key), resources_(resources)
    {
    }

    void Walk(int64_t from, int64_t to, int depth)
    {
        while (to - from >= 8) {
            uint8_t header[8];
            for (int i = 0; i < 8; ++i)
                header[i] = bytes_[from + i] ^ key_;
            const std::string tag(reinterpret_cast<const char *>(header), 4);
            const int64_t size = bigEndian32(header + 4);
            if (size < 8)
                return;
            TBlock block;
            block.Spec = BlockTypes().FindSpec(tag);
            block.Offset = int32_t(from);
            block.Size = int32_t(size);
            const std::string resource = DescribeResource(resources_.Identify(block));
            std::printf("%*s%s\t%s\t%lld\t%lld\t%s\t%s%s\n", 2 * depth, "", tag.c_str(), tag.c_str(),
                        static_cast<long long>(from), static_cast<long long>(size), resource.c_str(),
                        block.Spec->Description.c_str(), from + size > size_ ? "\tpast the end of the file" : "");
            if (block.Spec->ChildLayout == clChunks && size >= 16 && from + 16 <= size_ && hasTagAt(from + 8))
                Walk(from + 8, std::min(from + size, size_), depth + 1);
            from += size;
        }
    }

private:
    bool hasTagAt(int64_t at) const
    {
        char tag[4];
        for (int i = 0; i < 4; ++i)
            tag[i] = char(bytes_[at + i] ^ key_);
        return TAnalyzer::IsTagText(std::string(tag, 4));
    }

    const uint8_t *bytes_;
    int64_t size_;
    uint8_t key_;
    const TResourceIndex &resources_;
};

int make(const std::string &folder)
{
    std::filesystem::create_directories(folder);
    const fixtures::Game game = fixtures::LargeChunkedGame(250, 37, 10, 43000);
    const std::string path = (std::filesystem::path(folder) / "large.001").string();
    fixtures::WriteFile(path, game.Resource);
    fixtures::WriteFile((std::filesystem::path(folder) / "large.000").string(), game.Index);
    std::printf("%s\n", path.c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "make") == 0)
        return make(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_tree_walk FILE | bench_tree_walk make FOLDER\n");
        return 1;
    }
    const std::string path = argv[1];
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st {};
    const int64_t size = fd >= 0 && ::fstat(fd, &st) == 0 ? st.st_size : 0;
    void *mapped = size >= 8 ? ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    if (mapped == MAP_FAILED) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 2;
    }
    const auto *bytes = static_cast<const uint8_t *>(mapped);
    // The key under which the first tag is one the table knows.
    uint8_t key = 0;
    for (uint8_t candidate : {0x00, 0x69, 0xFF}) {
        char tag[4];
        for (int i = 0; i < 4; ++i)
            tag[i] = char(bytes[i] ^ candidate);
        if (BlockTypes().FindSpec(std::string(tag, 4)) != BlockTypes().UnknownSpec()) {
            key = candidate;
            break;
        }
    }
    TLogger log;
    TSCUMMFileHandler files;
    files.OpenFile(path);
    files.GetFile(path)->SetXorKey(key);
    TAnalyzer analyzer(files, log);
    analyzer.SetFile(path);
    const TResourceIndex &resources = ResourceIndexOf(analyzer, path);
    std::printf("xor: 0x%.2X\n", key);
    THeaderWalk(bytes, size, key, resources).Walk(0, size, 0);
    return 0;
}
