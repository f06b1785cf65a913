#pragma once
// What the informer's and the script editor's window tests share: an
// explorer (see explorerTestSupport.h), an informer over a script file in a
// scratch folder, and the informer window following the explorer.
#include "explorerTestSupport.h"  // first: the logger it includes comes before Qt's keywords
#include "compDVInspector.h"
#include "formInformer.h"
#include "scratchFolder.h"
#include "uDecoderTable.h"
#include "uInformer.h"

#include <QLabel>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

// The script shipped with the program.
inline std::string ShippedScript() { return DELVORIN_SHIPPED_SCRIPT; }

inline std::string ReadWholeFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteTextFile(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The inspector's rows as "name=value" texts.
inline QStringList InspectorRows(const TfrmInformer &window) { return window.Inspector()->Rows(); }

struct TInformerEnv {
    // With scriptText as the script; the shipped script when none is given.
    explicit TInformerEnv(std::optional<std::string> scriptText = std::nullopt)
    {
        ScriptPath = Scratch.File(kScriptFileName);
        if (scriptText)
            WriteTextFile(ScriptPath, *scriptText);
        else
            std::filesystem::copy_file(ShippedScript(), ScriptPath);
        Informer = std::make_unique<TInformer>(Env.Files, Env.Log, ScriptPath);
        // No modal question: every recompile question is answered here.
        Informer->Scripts().OnAskRecompile = [this](const std::string &question) {
            Questions.push_back(question);
            return RecompileAnswer;
        };
        Window = std::make_unique<TfrmInformer>(*Informer);
        Window->FollowExplorer(&Env.Explorer);
        Window->SetShowBlock([this](int handler, int decoder, TBlock &block, const QString &fileName) {
            Shown.push_back({handler, decoder, &block, fileName});
        });
        Window->show();
    }
    ~TInformerEnv() { Window.reset(); }

    // The program's decoders, offered by the window's buttons.
    // With the program's decoders, opens the file and focuses the block at
    // the offset with the tag (any tag when empty).
    bool ShowProgramBlock(const std::string &path, int offset, const QString &tag)
    {
        UseProgramDecoders();
        return Env.Open(path) && Env.Explorer.GotoBlock(QString::fromStdString(path), offset, tag);
    }
    void UseProgramDecoders()
    {
        Decoders = std::make_unique<TDecoderSet>(TDecoderContext{Env.Files, Env.Analyzer, Env.Log});
        Window->SetDecoders(&Decoders->Manager());
    }

    struct TShown {
        int Handler, Decoder;
        TBlock *Block;
        QString FileName;
    };

    TExplorerEnv Env;
    fixtures::ScratchFolder Scratch;
    std::string ScriptPath;
    std::unique_ptr<TDecoderSet> Decoders;
    std::unique_ptr<TInformer> Informer;
    std::unique_ptr<TfrmInformer> Window;
    std::vector<std::string> Questions;
    bool RecompileAnswer = true;
    std::vector<TShown> Shown;
};
