/*
 * Makes the names by which a user knows a block: captions, tooltips and offered file names.
 * IdentifyBlock first gathers what is known into a TBlockIdentity, and the caption and file name
 * functions build their text from that alone. The overloads that take a bare TBlock identify it
 * without a resource; to show the game's number, pass on the identity from the overload that takes
 * the file handler.
 */
#include "uBlockNames.h"

#include "uErrors.h"
#include "uFileHandler.h"
#include "uFormat.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

bool isBundleLayout(uint8_t layout) { return layout == clLongNameBundle || layout == clShortNameBundle; }

// Bundle entries carry their file's name; chunks of an unknown tag carry
// the tag's text there instead.
bool isNamedEntry(const TBlock &block)
{
    if (block.Name.empty())
        return false;
    if (block.Parent && block.Parent->Spec && isBundleLayout(block.Parent->Spec->ChildLayout))
        return true;
    // Without a bundle as parent, the block's own layout or a period in its name decides:
    // "intro.bm" is taken as a file name, "ABCD" as a tag.
    return (block.Spec && block.Spec->ChildLayout == clBundleEntry) || block.Name.find('.') != std::string::npos;
}

bool endsWithNoCase(const std::string &text, const std::string &tail)
{
    // The length is compared first, because equal steps back through text for as many characters
    // as tail has.
    return text.size() >= tail.size() &&
           std::equal(tail.rbegin(), tail.rend(), text.rbegin(), [](char a, char b) {
               // tolower is undefined for negative values, which a plain char may hold; hence the
               // casts.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Tags such as "SOU " end in blanks, which captions and file names had
// better not.
std::string trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// A tag as the start of a file name: bundle entry types (".BM") lose their
// period, which would hide the file.
std::string stemOfTag(const std::string &tag)
{
    std::string stem = trimmed(tag);
    if (!stem.empty() && stem.front() == '.')
        stem.erase(0, 1);
    return stem;
}

} // namespace

TBlockIdentity IdentifyBlock(const TBlock &block, const TResourceId &resource)
{
    TBlockIdentity identity;
    if (isNamedEntry(block))
        identity.EntryName = block.Name;
    // A name that is no entry name is the text of an unknown tag and goes before the Spec's tag.
    // An entry keeps its Spec's tag; with neither, the tag is empty.
    identity.Tag = !block.Name.empty() && identity.EntryName.empty() ? block.Name
                   : block.Spec                                      ? block.Spec->Tag
                                                                     : std::string();
    // A known resource whose number text is empty also falls back to the offset, so the
    // identification is not left blank.
    const std::string number = resource.IsKnown() ? ResourceNumberText(resource) : std::string();
    identity.Numbered = !number.empty();
    identity.Identification = identity.Numbered ? number : Format("0x%x", {block.Offset});
    identity.AtFileStart = block.Offset == 0;
    return identity;
}

TBlockIdentity IdentifyBlock(TSCUMMFileHandler &files, const std::string &fileName, const TBlock &block,
                             const TLogger &log)
{
    // Stays as constructed when the file is not open or its tables raise an error.
    TResourceId resource;
    if (files.IsOpen(fileName)) {
        try {
            resource = ResourceIndexOf(files, fileName, log).Identify(block);
        } catch (const EDelvorinError &) {
            // A file the tables cannot be read of: its blocks go by offset.
        }
    }
    return IdentifyBlock(block, resource);
}

std::string BlockCaption(const TBlockIdentity &identity)
{
    if (!identity.EntryName.empty())
        return identity.EntryName;
    // A numbered "SOU " gives "SOU 3"; without a number, "RMHD" at offset 43 gives "RMHD at 0x2B".
    return trimmed(identity.Tag) + (identity.Numbered ? " " : " at ") + identity.Identification;
}

std::string BlockCaption(const TBlock &block) { return BlockCaption(IdentifyBlock(block)); }

std::string BlockCaption(const TBlockIdentity &identity, const std::string &decoderName)
{
    // Without a blank, find gives npos and substr takes the whole name.
    std::string word = decoderName.substr(0, decoderName.find(' '));
    for (char &c : word)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return BlockCaption(identity) + " - " + word;
}

std::string BlockToolTip(const TBlock &block, const std::string &fileName)
{
    return Format("File: %s\nOffset: %d (0x%x)\nSize: %d (0x%x)",
                  {fileName, block.Offset, block.Offset, block.Size, block.Size});
}

bool IsForbiddenFileNameChar(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code < 32 || (c != '\0' && std::strchr("\"*/:<>?\\|", c) != nullptr);
}

std::string SanitizeFileName(std::string name)
{
    for (char &c : name)
        if (IsForbiddenFileNameChar(c))
            c = '_';
    return name;
}

std::string OfferedFileName(const TBlockIdentity &identity, const std::string &extension,
                            const std::string &gameFileName)
{
    std::string name = identity.EntryName;
    // When the path has no separator, npos + 1 wraps round to 0 and the whole string is the name.
    if (name.empty() && identity.AtFileStart && !gameFileName.empty())
        name = gameFileName.substr(gameFileName.find_last_of("/\\") + 1);
    if (name.empty()) {
        // A name made from tag and offset or number has no extension to replace, so it skips the
        // branch below.
        name = stemOfTag(identity.Tag) + "_" + identity.Identification;
    } else if (!extension.empty() && !endsWithNoCase(name, extension)) {
        // "intro.snm" saved as a video becomes "intro.avi".
        const size_t dot = name.rfind('.');
        // A period at the very start is no extension's; cutting there would leave an empty name.
        if (dot != std::string::npos && dot > 0)
            name.erase(dot);
    }
    // Adds the extension to made-up names and to those just cut; "INTRO.AVI" already ends in
    // ".avi" and keeps its spelling.
    if (!extension.empty() && !endsWithNoCase(name, extension))
        name += extension;
    // Comes last, so that the identification is cleaned too: "LSCR_2/200" becomes "LSCR_2_200".
    return SanitizeFileName(std::move(name));
}

std::string OfferedFileName(const TBlock &block, const std::string &extension, const std::string &gameFileName)
{
    return OfferedFileName(IdentifyBlock(block), extension, gameFileName);
}
