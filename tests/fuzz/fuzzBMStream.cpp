// The BM coder's stream on its own. Bytes: output size (16 bits), stream.
#include "decoderBM.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    std::vector<uint8_t> output(size_t(data[0] | data[1] << 8));
    const size_t written = UnpackBMStream(std::span<const uint8_t>(data + 2, size - 2), output);
    if (written > output.size())
        __builtin_trap();
    return 0;
}
