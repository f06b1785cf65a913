#pragma once
// The informer object: holds the block that the explorer focused last and
// the specification script manager that describes blocks. The informer
// window registers itself as the block-changed handler and shows the block.
#include "uDVTypes.h"
#include "uResourceIndex.h"
#include "uSpecScript.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TLogger;
class TSCUMMFileHandler;

class TInformer {
public:
    using TBlockChanged = std::function<void(const std::string &fileName, TBlock *block)>;
    using TOutputHandler = TSpecScriptManager::TOutputEvent;

    // Creates the script manager over the script file and compiles it.
    TInformer(TSCUMMFileHandler &files, const TLogger &log, const std::string &scriptPath);
    ~TInformer();
    TInformer(const TInformer &) = delete;
    TInformer &operator=(const TInformer &) = delete;

    // Makes the block (null: none) of the named file the current one and
    // hands it to the block-changed handler.
    void SetBlock(const std::string &fileName, TBlock *block);
    TBlock *Block() const { return block_; }
    const std::string &FileName() const { return fileName_; }

    // Runs the script of the block's type over the block; every output pair
    // goes to output. A script fault is logged as
    // "[Specification Script] %s"; the pairs before it stay delivered. Other
    // errors pass on.
    void RunScript(const std::string &fileName, TBlock &block, TOutputHandler output);

    // What the block of the named open file is to the game (unknown when
    // nothing tells).
    TResourceId Identify(const std::string &fileName, const TBlock &block) const;
    // The informer's rows for it: "Resource", "Number", "Name", "Room", each
    // only where it says something; none for an unknown id.
    static std::vector<std::pair<std::string, std::string>> ResourceRows(const TResourceId &id);

    // Shows the script editor (created on first use).
    void OpenScriptEditor();

    TSpecScriptManager &Scripts() { return *scripts_; }
    const TLogger &Log() const { return log_; }

    TBlockChanged OnBlockChanged;

private:
    TSCUMMFileHandler &files_;
    const TLogger &log_;
    std::unique_ptr<TSpecScriptManager> scripts_;
    TOutputHandler output_;
    TBlock *block_ = nullptr;
    std::string fileName_;
};

// The script file of the program's data folder. When that folder holds no
// script yet, the script shipped beside the program is copied there first; a
// failed copy is logged as a warning and leaves no script (the informer then
// describes nothing until one is written).
std::string PrepareScriptFile(const std::string &dataFolder, const std::string &programFolder, const TLogger &log);

constexpr const char *kScriptFileName = "specs.sss";
