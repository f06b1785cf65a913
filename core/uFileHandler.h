#pragma once
// The registry of open files: every part reaches a file by its name here.
#include "uDVTypes.h"
#include "uSCUMMFile.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class TSCUMMFileHandler {
public:
    TSCUMMFileHandler() = default;
    ~TSCUMMFileHandler();
    TSCUMMFileHandler(const TSCUMMFileHandler &) = delete;
    TSCUMMFileHandler &operator=(const TSCUMMFileHandler &) = delete;

    // True when the file is open, now or already; open failures give false.
    bool OpenFile(const std::string &name);
    // The open file; null for an empty name that is not open; raises
    // EDelvorinError "File "%s" is not open" for any other name not open.
    TSCUMMFile *GetFile(const std::string &name) const;
    bool IsOpen(const std::string &name) const { return files_.count(name) != 0; }
    // Fires OnCloseFile, then closes the file if it is open.
    void CloseFile(const std::string &name);
    void CloseAll();
    // Writes the block's decoded bytes to a new file. On any failure the
    // destination is left as it was before the call.
    void SaveBlock(const std::string &destination, const std::string &sourceName, const TBlock &block);

    std::vector<std::string> FileNames() const;

    std::function<void(TSCUMMFileHandler &, const std::string &)> OnCloseFile;

private:
    std::map<std::string, std::unique_ptr<TSCUMMFile>> files_;
};

// Copies size decoded bytes at offset of a file to a new file; raises
// EReadError when the file ends before the block does.
void SaveFileRange(TSCUMMFile &file, int64_t offset, int64_t size, const std::string &destination);
