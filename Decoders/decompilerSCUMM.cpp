/*
 * Picks a statement writer by script version, one class for 1 to 5 and another for 6 to 8, and
 * runs it after the verb table; other versions get no statements.
 */
#include "decompilerSCUMM.h"

#include "decompilerSCUMM6.h"

#include <memory>

std::string TSCUMMDecompiler::GetDisplayName(TBlock &)
{
    return "Decompiled Script (SCUMM)";
}

uint8_t TSCUMMDecompiler::GetHighlighting(const std::string &, TBlock &)
{
    return thSCUMMDecompiled;
}

void TSCUMMDecompiler::Undump()
{
    WriteVerbTable(false);
    // The writer's input points to these labels, so they must outlive Run.
    const TSCUMMLabels labels = VerbLabels();
    const TScriptWriterInput input = WriterInput(&labels);
    std::unique_ptr<TSCUMM1Decompiler> writer;
    if (FVersion >= 1 && FVersion <= 5)
        writer = std::make_unique<TSCUMM1Decompiler>(input);
    else if (FVersion >= 6 && FVersion <= 8)
        writer = std::make_unique<TSCUMM6Decompiler>(input);
    if (!writer)
        return;
    writer->SetStructured(FStructured);
    writer->Run(FVersion);
}
