/*
 * Keeps each open file under the exact name it was opened with, and copies ranges of decoded bytes
 * out to new files. OpenFile puts a file in the map, GetFile hands out a pointer that stays owned
 * by the map, and CloseFile ends its life, so such a pointer must not be used after the close.
 * SaveBlock turns a block into a range for SaveFileRange.
 */
#include "uFileHandler.h"

#include "uErrors.h"
#include "uFormat.h"
#include "uSafeFileWriter.h"

#include <algorithm>
#include <vector>

TSCUMMFileHandler::~TSCUMMFileHandler()
{
    CloseAll();
}

bool TSCUMMFileHandler::OpenFile(const std::string &name)
{
    if (IsOpen(name))
        return true;
    try {
        // The file object is built before the map is touched, so a failed open leaves no entry
        // behind.
        files_.emplace(name, std::make_unique<TSCUMMFile>(name));
    } catch (...) {
        return false;
    }
    return true;
}

TSCUMMFile *TSCUMMFileHandler::GetFile(const std::string &name) const
{
    auto it = files_.find(name);
    if (it != files_.end())
        return it->second.get();
    if (name.empty())
        return nullptr;
    throw EDelvorinError(Format("File \"%s\" is not open", {name}));
}

void TSCUMMFileHandler::CloseFile(const std::string &name)
{
    // The callback runs before the erase, so a listener can still reach the file by its name.
    if (OnCloseFile)
        OnCloseFile(*this, name);
    files_.erase(name);
}

void TSCUMMFileHandler::CloseAll()
{
    while (!files_.empty())
        CloseFile(files_.begin()->first);
}

std::vector<std::string> TSCUMMFileHandler::FileNames() const
{
    std::vector<std::string> names;
    for (const auto &entry : files_)
        names.push_back(entry.first);
    return names;
}

void SaveFileRange(TSCUMMFile &file, int64_t offset, int64_t size, const std::string &destination)
{
    TSafeFileWriter writer(destination);
    constexpr int32_t kChunk = 1 << 20;
    // The buffer never exceeds one chunk: 2.5 MiB is copied as 1 MiB, 1 MiB and 0.5 MiB.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::clamp<int64_t>(size, 0, kChunk)));
    for (int64_t done = 0; done < size;) {
        int32_t want = static_cast<int32_t>(std::min<int64_t>(kChunk, size - done));
        if (file.ReadAt(offset + done, buffer.data(), want) != want)
            throw EReadError(Format("Stream read error: \"%s\" ends before the block does", {file.FileName()}));
        writer.Write(buffer.data(), static_cast<size_t>(want));
        done += want;
    }
    writer.Commit();
}

void TSCUMMFileHandler::SaveBlock(const std::string &destination, const std::string &sourceName, const TBlock &block)
{
    TSCUMMFile *file = GetFile(sourceName);
    if (!file)
        throw EDelvorinError(Format("File \"%s\" is not open", {sourceName}));
    SaveFileRange(*file, block.Offset, std::max<int32_t>(block.Size, 0), destination);
}
