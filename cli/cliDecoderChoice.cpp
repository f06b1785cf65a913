/*
 * Returns the first decoder offered for a block whose display name equals the one asked for, or
 * simply the first when no name was given; otherwise it throws an ECliInput.
 */
#include "cliDecoderChoice.h"

#include "uFormat.h"

TDecoder &ChooseDecoder(TDecoderSet &decoders, TCliSession &session, TBlock &block,
                        const std::optional<std::string> &name)
{
    std::vector<std::string> offered;
    for (TDecoder *decoder : OfferedDecoders(decoders, session.FileName(), block)) {
        std::string display = decoder->GetDisplayName(block);
        if (!name || *name == display)
            return *decoder;
        offered.push_back(display);
    }
    if (!name)
        throw ECliInput(Format("no decoder can decode the %s block at %d", {block.Spec->Tag, block.Offset}));
    std::string list;
    for (const std::string &o : offered)
        list += (list.empty() ? "" : ", ") + ("\"" + o + "\"");
    // The list of names is left out of the message when nothing was offered.
    throw ECliInput(Format("no decoder \"%s\" for the %s block at %d%s",
                           {*name, block.Spec->Tag, block.Offset, list.empty() ? "" : " (offered: " + list + ")"}));
}
