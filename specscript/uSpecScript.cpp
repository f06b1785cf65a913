/*
 * Keeps the declarations compiled from one script file and runs the one matching a block's tag.
 * Recompile refills blocks_ and notes the file's age; RunBlockScript offers a recompile when the
 * editor holds unsaved text or that age has changed, then runs a new machine over the block. The
 * editor is a plain pointer, not deleted here, and is dropped through EditorDestroyed.
 */
#include "uSpecScript.h"

#include "uFormat.h"
#include "uSpecScriptErrors.h"
#include "uSpecScriptMachine.h"

TSpecScriptManager::TSpecScriptManager(TSCUMMFileHandler &files, const TLogger &log, std::string scriptPath)
    : files_(files), log_(log), scriptPath_(std::move(scriptPath))
{
}

std::optional<std::filesystem::file_time_type> TSpecScriptManager::scriptAge() const
{
    std::error_code ec;
    auto age = std::filesystem::last_write_time(scriptPath_, ec);
    if (ec)
        return std::nullopt;
    return age;
}

bool TSpecScriptManager::askRecompile() const
{
    return !OnAskRecompile || OnAskRecompile(kRecompileQuestion);
}

void TSpecScriptManager::Recompile()
{
    blocks_.clear();
    lastError_.reset();
    if (editor_ && editor_->IsModified())
        editor_->Save();
    // Taken after the save, or the next run would see a changed file and ask again, and before
    // compiling, so that a change made meanwhile still shows.
    compiledAge_ = scriptAge();
    try {
        compiler_.Compile(scriptPath_, blocks_);
    } catch (const ECompilerError &e) {
        lastError_ = TSpecScriptCompileError{e.what(), e.Line(), e.Column()};
        log_.Error(e.what());
    }
}

void TSpecScriptManager::RunBlockScript(const std::string &fileName, const TBlock &block)
{
    RunBlockScript(fileName, block, OnOutput);
}

void TSpecScriptManager::RunBlockScript(const std::string &fileName, const TBlock &block, const TOutputEvent &output)
{
    if (editor_ && editor_->IsModified() && askRecompile())
        Recompile();
    // After a yes above the stored age is already current, so this normally stays quiet; after a
    // no here the old age remains and a later run asks again.
    if (scriptAge() != compiledAge_ && askRecompile())
        Recompile();

    TSCUMMFile *file = files_.GetFile(fileName);
    if (!file)
        throw EDelvorinError(Format("File \"%s\" is not open", {fileName}));
    std::string tag = block.Spec ? block.Spec->Tag : block.Name;
    TSpecScriptMachine machine(blocks_);
    machine.Run(DeclarationNameForTag(tag), *file, block, output);
}

bool TSpecScriptManager::Apply()
{
    Recompile();
    if (OnApplied)
        OnApplied();
    return !lastError_;
}

void TSpecScriptManager::OpenEditor()
{
    if (!editor_ && editorFactory_)
        editor_ = editorFactory_(*this);
    if (editor_)
        editor_->Show();
}

void TSpecScriptManager::EditorDestroyed(TSpecScriptEditorLink *editor)
{
    if (editor_ == editor)
        editor_ = nullptr;
}
