/*
 * Provides the walk, argument texts and output lines that script writers build on. StartWalk must
 * come before FCurrent is used; after that each NextCommand moves one entry on, while WriteLine
 * ties the text to the offset remembered from its previous call.
 */
#include "decompilerBase.h"

#include "uFormat.h"
#include "uLogger.h"

TBaseDecompiler::TBaseDecompiler(const TScriptWriterInput &input)
    : FBlockSize(input.BlockSize), FHeaderSize(input.HeaderSize), FCommands(input.Commands),
      FOutput(input.Output), FLog(input.Log), FLabels(input.Labels), FIterator(input.Commands.begin())
{
}

std::string TBaseDecompiler::NumberText(const TSCUMMArg &arg)
{
    return std::to_string(arg.Value);
}

std::string SCUMMVariableName(const TSCUMMArg &arg)
{
    const uint32_t v = arg.VarRef;
    if (v & kSCUMMVarIndexed) {
        std::string index;
        // An index may itself be a variable: number 7 with a flagged index for local 2 gives
        // "array7[locvar2]". Clearing the flag makes the inner call print a plain variable.
        if (arg.Index & kSCUMMVarIndexed)
            index = SCUMMVariableName(TSCUMMArg::Variable(arg.Index & ~kSCUMMVarIndexed));
        else
            index = std::to_string(arg.Index);
        const char *kind = (v & kSCUMMVarBit) ? "bitarray" : (v & kSCUMMVarLocal) ? "localarray" : "array";
        return kind + std::to_string(v & 0x0FFFFFFFu) + "[" + index + "]";
    }
    if (v & kSCUMMVarBit)
        return "bitvar" + std::to_string(v & 0x7FFFFFFFu);
    if (v & kSCUMMVarLocal)
        return "locvar" + std::to_string(v & 0xBFFFFFFFu);
    return "var" + std::to_string(v);
}

std::string TBaseDecompiler::VariableText(const TSCUMMArg &arg)
{
    return SCUMMVariableName(arg);
}

std::string TBaseDecompiler::ListText(const TSCUMMArg &arg)
{
    std::string text;
    for (const TSCUMMArg &item : arg.Items) {
        if (!text.empty())
            text += ' ';
        if (item.Kind == akNumber)
            text += NumberText(item);
        else if (item.Kind == akVar)
            text += VariableText(item);
        else
            text += "ERROR";
    }
    return text;
}

std::string TBaseDecompiler::StringText(const TSCUMMArg &arg)
{
    return "\"" + arg.Text + "\"";
}

void TBaseDecompiler::StartWalk()
{
    FIterator = FCommands.begin();
    NextCommand();
}

void TBaseDecompiler::NextCommand()
{
    if (FIterator == FCommands.end()) {
        // The iterator stays at the end, so further calls keep giving null; FCurrentOffset still
        // holds the last entry's offset.
        FCurrent = nullptr;
        return;
    }
    FCurrentOffset = FIterator->first;
    FCurrent = &FIterator->second;
    ++FIterator;
}

void TBaseDecompiler::WriteLine(const std::string &text)
{
    if (!text.empty())
        FOutput.push_back(Format("%.8d %s", {FLineOffset, text}));
    // Remembers where the next line starts, so a writer should have taken the next entry before
    // calling this. With 8 remembered and the entry at 15 current, the line gets "00000008" and
    // the following one 15.
    FLineOffset = FCurrentOffset;
}

void TBaseDecompiler::LogError(const std::string &message)
{
    FLog.Warning(Format("%d: %s", {unsigned(FOutput.size() + 1), message}));
}
