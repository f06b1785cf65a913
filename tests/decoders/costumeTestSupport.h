#pragma once
// A costume built in code, opened by a decoder of its kind, and the steps of
// its animations as plain lists for comparisons.
#include "decoderTestSupport.h"
#include "uDecoder.h"

#include <array>
#include <string>
#include <vector>

namespace dectest {

// A file holding just that costume, opened.
template <class TCostumeKind>
struct TOpenedCostume {
    TOpenedCostume(const std::string &name, const Bytes &costume) : File(name, costume), Decoder(File.Context())
    {
        Handle = Decoder.Open(File.Path(), File.At({0}));
    }
    TOpenFile File;
    TCostumeKind Decoder;
    TDecoderHandle Handle = -1;
};

// Each step as its cels' {limb, cel, x, y}.
using TStepCels = std::vector<std::vector<std::array<int32_t, 4>>>;

inline TStepCels StepCels(const TAnimationSteps &steps)
{
    TStepCels out;
    for (const auto &step : steps.Steps) {
        auto &cels = out.emplace_back();
        for (const TPlacedCel &cel : step)
            cels.push_back({cel.Limb, cel.Cel, cel.X, cel.Y});
    }
    return out;
}

} // namespace dectest
