#pragma once
// Which disassembler reads the scripts of a SCUMM version.
#include "disassemblerBase.h"

#include <cstdint>
#include <memory>

// A new disassembler for the version; null when no class reads it.
std::unique_ptr<TSCUMMDisassembler> CreateSCUMMDisassembler(uint8_t version);
