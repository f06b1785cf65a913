#pragma once
// The specification script manager: keeps the block description script
// compiled and runs the declaration of a block's type over that block, so
// that each OUTPUT becomes one (label, text) row of the informer.
#include "uDVTypes.h"
#include "uFileHandler.h"
#include "uLogger.h"
#include "uSpecScriptCode.h"
#include "uSpecScriptCompiler.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// What the manager needs of the script editor window (which the window
// layer implements). The window tells the manager when it goes away.
class TSpecScriptEditorLink {
public:
    virtual ~TSpecScriptEditorLink() = default;
    // Whether the editor holds changes not yet written to the script file.
    virtual bool IsModified() const = 0;
    // Writes the editor's text to the script file and marks it unmodified.
    virtual void Save() = 0;
    // Reloads the script file, shows the window and brings it to the front.
    virtual void Show() = 0;
};

// Where and why the last compilation stopped.
struct TSpecScriptCompileError {
    std::string Message;  // "[Specification script compiler] Line %d: %s"
    int32_t Line = 0;
    int32_t Column = 0;
};

class TSpecScriptManager {
public:
    using TOutputEvent = std::function<void(const std::string &label, const std::string &text)>;
    using TQuestion = std::function<bool(const std::string &question)>;
    using TEditorFactory = std::function<TSpecScriptEditorLink *(TSpecScriptManager &)>;

    static constexpr const char *kRecompileQuestion =
        "Specification script has been modified since last compile. Recompile?";

    // The owner calls Recompile once after creation.
    TSpecScriptManager(TSCUMMFileHandler &files, const TLogger &log, std::string scriptPath);
    TSpecScriptManager(const TSpecScriptManager &) = delete;
    TSpecScriptManager &operator=(const TSpecScriptManager &) = delete;

    // Empties the compiled declarations, saves a modified editor's text,
    // records the file's age and compiles the file; a compilation error is
    // logged as an error and the declarations before it stay usable.
    void Recompile();

    // Runs the declaration of the block's type (its tag with blanks and
    // periods as "_") over the block of the named open file; each OUTPUT goes
    // to OnOutput, or to output when one is given. A type without a
    // declaration outputs nothing. Before the run, a modified editor or a
    // script file changed since the last compilation leads to the recompile
    // question. Raises ESpecScriptError for script faults and
    // EDelvorinError "File "%s" is not open".
    void RunBlockScript(const std::string &fileName, const TBlock &block);
    void RunBlockScript(const std::string &fileName, const TBlock &block, const TOutputEvent &output);

    // Recompiles now (saving a modified editor's text first) and has the
    // scripts applied where they are shown (OnApplied): the editor's "apply"
    // command. True when the whole script compiled.
    bool Apply();

    // Shows the editor window, creating it through the factory first.
    void OpenEditor();
    void SetEditorFactory(TEditorFactory factory) { editorFactory_ = std::move(factory); }
    // Called by the editor window when it is destroyed.
    void EditorDestroyed(TSpecScriptEditorLink *editor);
    TSpecScriptEditorLink *Editor() const { return editor_; }

    const std::string &ScriptPath() const { return scriptPath_; }
    const TCompiledBlocks &CompiledBlocks() const { return blocks_; }
    // The error of the last compilation, if it stopped at one.
    const std::optional<TSpecScriptCompileError> &LastCompileError() const { return lastError_; }

    // Raised once per OUTPUT, in execution order.
    TOutputEvent OnOutput;
    // Asks a yes/no question (information, Yes and No); unset means Yes.
    TQuestion OnAskRecompile;
    // After Apply: whoever shows script output runs the scripts again.
    std::function<void()> OnApplied;

private:
    std::optional<std::filesystem::file_time_type> scriptAge() const;
    bool askRecompile() const;

    TSCUMMFileHandler &files_;
    const TLogger &log_;
    std::string scriptPath_;
    TSpecScriptCompiler compiler_;
    TCompiledBlocks blocks_;
    // The file's age at the last compilation; empty: there was no file.
    std::optional<std::filesystem::file_time_type> compiledAge_;
    std::optional<TSpecScriptCompileError> lastError_;
    TEditorFactory editorFactory_;
    TSpecScriptEditorLink *editor_ = nullptr;
};
