#pragma once
// The table of the 256 block types and the registry that looks them up.
#include "uBlockTypeIndex.h"
#include "uDVTypes.h"

#include <array>
#include <map>
#include <string>

class TBlockTypeRegistry {
public:
    TBlockTypeRegistry();
    TBlockTypeRegistry(const TBlockTypeRegistry &) = delete;
    TBlockTypeRegistry &operator=(const TBlockTypeRegistry &) = delete;

    // The type whose tag equals the text exactly; ".XXX" for a period followed
    // by a number; otherwise "????". Never null.
    const TBlockSpec *FindSpec(const std::string &tag) const;
    const TBlockSpec *SpecByIndex(uint8_t index) const { return &specs_[index]; }

    const TBlockSpec *NullSpec() const { return &specs_[btNull]; }
    const TBlockSpec *UnknownSpec() const { return &specs_[btUnknown]; }
    const TBlockSpec *NumberedExtensionSpec() const { return &specs_[btDotXXX]; }

private:
    std::array<TBlockSpec, 256> specs_;
    std::map<std::string, const TBlockSpec *, std::less<>> byTag_;
};

// The registry every part of the program shares; built once, never changed.
const TBlockTypeRegistry &BlockTypes();
