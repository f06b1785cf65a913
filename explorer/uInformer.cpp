#include "uInformer.h"

#include "uFormat.h"
#include "uErrors.h"
#include "uFileHandler.h"
#include "uLogger.h"
#include "uSafeFileWriter.h"
#include "uSpecScriptErrors.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

TInformer::TInformer(TSCUMMFileHandler &files, const TLogger &log, const std::string &scriptPath)
    : files_(files), log_(log), scripts_(std::make_unique<TSpecScriptManager>(files, log, scriptPath))
{
    // The manager's output always comes here; the pairs go on to whoever runs
    // the script at the moment.
    scripts_->OnOutput = [this](const std::string &label, const std::string &text) {
        if (output_)
            output_(label, text);
    };
    // Applied scripts show at once on the block shown.
    scripts_->OnApplied = [this] { SetBlock(fileName_, block_); };
    scripts_->Recompile();
}

TInformer::~TInformer()
{
    // The editor window works on the manager: it goes first.
    delete scripts_->Editor();
}

void TInformer::SetBlock(const std::string &fileName, TBlock *block)
{
    block_ = block;
    fileName_ = block ? fileName : std::string();
    if (OnBlockChanged)
        OnBlockChanged(fileName_, block_);
}

void TInformer::RunScript(const std::string &fileName, TBlock &block, TOutputHandler output)
{
    output_ = std::move(output);
    // The handler belongs to this run only: it may capture things that go
    // away after it.
    struct TReset {
        TOutputHandler &handler;
        ~TReset() { handler = nullptr; }
    } reset{output_};
    try {
        scripts_->RunBlockScript(fileName, block);
    } catch (const ESpecScriptError &e) {
        log_.Error(Format("[Specification Script] %s", {e.what()}));
    }
}

TResourceId TInformer::Identify(const std::string &fileName, const TBlock &block) const
{
    if (!files_.IsOpen(fileName))
        return {};
    return ResourceIndexOf(files_, fileName, log_).Identify(block);
}

std::vector<std::pair<std::string, std::string>> TInformer::ResourceRows(const TResourceId &id)
{
    std::vector<std::pair<std::string, std::string>> rows;
    if (!id.IsKnown())
        return rows;
    rows.emplace_back("Resource", ResourceKindWord(id.Kind));
    // Entry and exit scripts are their room's.
    if (id.Kind != TResourceKind::EntryScript && id.Kind != TResourceKind::ExitScript && id.Number >= 0)
        rows.emplace_back("Number", std::to_string(id.Number));
    if (!id.Name.empty())
        rows.emplace_back("Name", id.Name);
    if (id.Kind != TResourceKind::Room && id.Room >= 0)
        rows.emplace_back("Room", std::to_string(id.Room));
    return rows;
}

void TInformer::OpenScriptEditor() { scripts_->OpenEditor(); }

std::string PrepareScriptFile(const std::string &dataFolder, const std::string &programFolder, const TLogger &log)
{
    namespace fs = std::filesystem;
    const fs::path target = fs::path(dataFolder) / kScriptFileName;
    const fs::path shipped = fs::path(programFolder) / kScriptFileName;
    std::error_code error;
    if (fs::exists(target, error) || !fs::exists(shipped, error))
        return target.string();
    try {
        std::ifstream in(shipped, std::ios::binary);
        if (!in)
            throw EReadError(Format("Cannot read \"%s\"", {shipped.string()}));
        std::ostringstream text;
        text << in.rdbuf();
        const std::string bytes = text.str();
        fs::create_directories(dataFolder, error);
        WriteWholeFile(target.string(), bytes.data(), bytes.size());
    } catch (const std::exception &e) {
        // Without a copy the program still runs; it describes no blocks.
        log.Warning(Format("Cannot copy the specification script to \"%s\": %s", {target.string(), e.what()}));
    }
    return target.string();
}
