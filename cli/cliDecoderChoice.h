#pragma once
// Picking the decoder that export and inspect work with.
#include "cliSession.h"
#include "uDecoderTable.h"

#include <optional>
#include <string>

// The decoder of that display name among those offered for the block, or the
// first one offered when no name is given. Raises ECliInput naming what is
// offered when there is none.
TDecoder &ChooseDecoder(TDecoderSet &decoders, TCliSession &session, TBlock &block,
                        const std::optional<std::string> &name);
