// delvorin-cli info: what the informer shows for a block, without a window.
#include "cliArgs.h"
#include "cliCommands.h"
#include "cliJson.h"
#include "cliNotes.h"
#include "cliResource.h"
#include "cliSession.h"
#include "cliText.h"
#include "uAnnotations.h"
#include "uDecoderTable.h"
#include "uFormat.h"
#include "uHandlerTable.h"
#include "uSpecScript.h"
#include "uSpecScriptErrors.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <unistd.h>

namespace {

// The block description script shipped beside the program.
std::string defaultScriptPath()
{
    // The error code overload keeps a failed link read from throwing. In that case the bare name
    // is returned, which is looked up in the current directory; otherwise the script is expected
    // in the folder of the running program.
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("specs.sss") : (self.parent_path() / "specs.sss").string();
}

// One line of the block's description as its script hands it over. Both outputs escape it only
// when writing, so the text is held here unescaped.
struct TInfoRow {
    std::string Label, Value;
};

// The word for a decoder's kind in the JSON form, so that scripts know what
// export makes of it.
const char *kindWord(int32_t kind)
{
    // These words are part of the JSON output, so scripts may depend on them. A kind without a
    // case here is still written, as "other".
    switch (kind) {
    case dkImage: return "image";
    case dkText: return "text";
    case dkPalette: return "palette";
    case dkVideo: return "video";
    case dkBinary: return "binary";
    case dkBoxes: return "boxes";
    case dkRoom: return "room";
    case dkCostume: return "costume";
    case dkFont: return "font";
    case dkSound: return "sound";
    default: return "other";
    }
}

// Each decoder behind the buttons once, in button order.
void writeDecoders(std::ostream &out, const TDecoderMan &decoders, TBlock &block,
                   const std::vector<TInformerButton> &buttons)
{
    // Several buttons can share one decoder. The linear search keeps the order of first
    // appearance, so buttons with decoders 3, 5, 3 give the list 3, 5.
    std::vector<int32_t> numbers;
    for (const TInformerButton &button : buttons)
        if (std::find(numbers.begin(), numbers.end(), button.DecoderNumber) == numbers.end())
            numbers.push_back(button.DecoderNumber);
    out << "[";
    // The name goes through JsonString because it is free text; the kind comes from the fixed
    // words above and needs no escaping.
    for (size_t i = 0; i < numbers.size(); ++i)
        out << (i ? ", " : "") << "{\"name\": " << JsonString(decoders.GetDecoderName(numbers[i], block))
            << ", \"kind\": \"" << kindWord(decoders.GetDecoderKind(numbers[i])) << "\"}";
    out << "]";
}

} // namespace

// Gathers the block, its resource, note, buttons and script rows first and writes only then, so a
// file or block that cannot be resolved raises its error before anything reaches the output.
int RunInfoCommand(const std::vector<std::string> &words, TCliIO &io)
{
    TCliArgs args(words, {"--json"}, {"--specs", "--game-version", "--notes"});
    args.ExpectPositionals(2);
    TCliSession session(args.Positional()[0], io.Err);
    // Set before the block is resolved and the decoders are made, so that all the later steps work
    // with the version given by the user.
    session.ApplyGameVersion(args);
    TBlock &block = session.ResolveBlock(args.Positional()[1]);
    const TResourceId resource = ResourceIndexOf(session.Analyzer(), session.FileName()).Identify(block);
    TAnnotationStore notesStore(NotesFolder(args), session.Log());
    // Null when there are no notes to show. The note is then the empty string, which both outputs
    // take as "no note" and leave out.
    const TAnnotations *notes = notesStore.ShownNotesFor(session.FileName());
    const std::string note = notes ? notes->Note(block.Offset, block.Spec->Tag) : std::string();

    TDecoderSet decoders(TDecoderContext{session.Files(), session.Analyzer(), session.Log()});
    std::vector<TInformerButton> buttons = InformerButtons(decoders.Manager(), session.FileName(), block);

    std::vector<TInfoRow> rows;
    std::string scriptPath = args.Value("--specs").value_or(defaultScriptPath());
    // A missing script costs only the block-specific rows: it is logged as a warning, the rows
    // stay empty and the command still succeeds.
    if (!std::filesystem::exists(scriptPath)) {
        session.Log().Warning(Format("No block description script at \"%s\"; no block-specific rows", {scriptPath}));
    } else {
        TSpecScriptManager scripts(session.Files(), session.Log(), scriptPath);
        scripts.Recompile();
        // The callback adds each row as the script produces it, which is why the rows survive an
        // exception thrown halfway through.
        try {
            scripts.RunBlockScript(session.FileName(), block, [&](const std::string &label, const std::string &value) {
                rows.push_back({label, value});
            });
        } catch (const ESpecScriptError &e) {
            // As in the window: the rows before the fault stay, the fault is logged.
            session.Log().Error(Format("[Specification Script] %s", {e.what()}));
        }
    }

    // The JSON form is one object on one line. "resource" and "note" appear only when there is
    // something to tell, whereas "rows", "buttons" and "decoders" are present even as empty lists,
    // so a reader can rely on them.
    if (args.Has("--json")) {
        io.Out << "{\"file\": " << JsonString(session.FileName()) << ", \"tag\": " << JsonString(block.Spec->Tag)
               << ", \"name\": " << JsonString(block.Name) << ", \"description\": "
               << JsonString(block.Spec->Description) << ", \"offset\": " << block.Offset
               << ", \"size\": " << block.Size;
        if (resource.IsKnown())
            io.Out << ", \"resource\": " << ResourceJson(resource);
        if (!note.empty())
            io.Out << ", \"note\": " << JsonString(note);
        io.Out << ", \"rows\": [";
        for (size_t i = 0; i < rows.size(); ++i)
            io.Out << (i ? ", " : "") << "{\"label\": " << JsonString(rows[i].Label)
                   << ", \"value\": " << JsonString(rows[i].Value) << "}";
        io.Out << "], \"buttons\": [";
        for (size_t i = 0; i < buttons.size(); ++i)
            io.Out << (i ? ", " : "") << JsonString(buttons[i].Caption);
        io.Out << "], \"decoders\": ";
        writeDecoders(io.Out, decoders.Manager(), block, buttons);
        io.Out << "}\n";
        return 0;
    }
    io.Out << "Type: " << block.Spec->Tag << "\n";
    if (!block.Name.empty())
        io.Out << "Name: " << EscapedText(block.Name) << "\n";
    // Numbers are given in decimal and as eight hex digits: an offset of 1234 reads "1234
    // (0x000004d2)".
    io.Out << "Description: " << block.Spec->Description << "\n"
           << Format("Offset: %d (0x%.8x)", {block.Offset, block.Offset}) << "\n"
           << Format("Size: %d (0x%.8x)", {block.Size, block.Size}) << "\n";
    if (resource.IsKnown()) {
        io.Out << "Resource: " << EscapedText(DescribeResource(resource)) << "\n";
        // A known resource may still have no address that could be typed as a block reference; the
        // line is then left out.
        if (const std::string address = ResourceAddress(resource); !address.empty())
            io.Out << "Address: " << address << "\n";
    }
    if (!note.empty()) {
        io.Out << "Note:\n";
        // Splits the note at its line breaks, since escaping it whole would turn them into a
        // visible \n. For "ab\ncd" the first round writes "ab" and sets start to 3, the second
        // writes "cd" and sets it to 6, past the size of 5. As start may equal the size, a note
        // ending in a line break shows a last blank line.
        for (size_t start = 0; start <= note.size();) {
            const size_t end = std::min(note.find('\n', start), note.size());
            io.Out << "  " << EscapedText(note.substr(start, end - start)) << "\n";
            start = end + 1;
        }
    }
    io.Out << "Rows:\n";
    // Escaping keeps each row on one line even when a value holds line breaks.
    for (const TInfoRow &row : rows)
        io.Out << "  " << EscapedText(row.Label) << ": " << EscapedText(row.Value) << "\n";
    io.Out << "Buttons:\n";
    for (const TInformerButton &button : buttons)
        io.Out << "  " << button.Caption << "\n";
    return 0;
}
