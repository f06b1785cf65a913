// delvorin-cli inspect: what a decoder reads of a block, as label: value
// lines or as JSON.
#include "cliArgs.h"
#include "cliCommands.h"
#include "cliDecoderChoice.h"
#include "cliSession.h"
#include "cliText.h"
#include "uJson.h"

#include <ostream>

namespace {

// Decides the layout in printLines: whatever is neither an object nor a list fits on the line of
// its label.
bool isScalar(const TJson &value)
{
    return !value.IsObject() && !value.IsArray();
}

// Scalars as "label: value" (control characters escaped); a list of scalars on one line; objects and
// lists of objects as indented groups below their label.
void printLines(std::ostream &out, const TJson &object, const std::string &indent)
{
    // Calls itself for nested objects with a longer indent, so the depth of the output follows the
    // depth of the value.
    for (const auto &[label, value] : object.Members()) {
        if (isScalar(value)) {
            out << indent << label << ": " << EscapedText(value.Text()) << "\n";
            continue;
        }
        if (value.IsArray()) {
            // An empty list counts as a list of scalars and prints just its label and colon. The
            // values 1, 2, 3 print as "label: 1, 2, 3".
            bool scalars = true;
            for (const TJson &element : value.Elements())
                scalars = scalars && isScalar(element);
            if (scalars) {
                out << indent << label << ":";
                for (size_t i = 0; i < value.Elements().size(); ++i)
                    out << (i ? ", " : " ") << EscapedText(value.Elements()[i].Text());
                out << "\n";
                continue;
            }
            out << indent << label << ":\n";
            // One object in a list is enough to bring it here. Elements are then numbered from 0:
            // an object gets a line with its number and its members four spaces deeper than the
            // label, a scalar follows its number on the same line.
            for (size_t i = 0; i < value.Elements().size(); ++i) {
                const TJson &element = value.Elements()[i];
                if (element.IsObject()) {
                    out << indent << "  [" << i << "]\n";
                    printLines(out, element, indent + "    ");
                } else {
                    out << indent << "  [" << i << "] " << EscapedText(element.Text()) << "\n";
                }
            }
            continue;
        }
        // Only objects are left at this point; their members go two spaces deeper than the label.
        out << indent << label << ":\n";
        printLines(out, value, indent + "  ");
    }
}

} // namespace

int RunInspectCommand(const std::vector<std::string> &words, TCliIO &io)
{
    TCliArgs args(words, {"--json"}, {"--decoder", "--game-version"});
    args.ExpectPositionals(2);
    TCliSession session(args.Positional()[0], io.Err);
    session.ApplyGameVersion(args);
    TBlock &block = session.ResolveBlock(args.Positional()[1]);
    TDecoderSet decoders(TDecoderContext{session.Files(), session.Analyzer(), session.Log()});
    TDecoder &decoder = ChooseDecoder(decoders, session, block, args.Value("--decoder"));

    // The decoder fills the whole description before any of it is printed, so an error while
    // decoding leaves no partial output. Both forms are made from this one value and therefore
    // show the same data.
    TJson description = TJson::Object();
    decoder.Describe(session.FileName(), block, description);
    if (args.Has("--json"))
        io.Out << description.Dump() << "\n";
    else
        printLines(io.Out, description, "");
    return 0;
}
