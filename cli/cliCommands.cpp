/*
 * Holds the table of subcommands and turns a command line into one call of a table entry's run
 * function. The table feeds the full help, the usage line shown after a rejected command line and
 * the lookup by name, so a new entry appears in all three. RunCli takes the first word as the
 * command's name, passes the remaining words on, and turns standard exceptions into a message and
 * an exit status.
 */
#include "cliCommands.h"

#include "cliArgs.h"
#include "cliSession.h"

#include <ostream>

// The table is built on the first call and lives until the program ends, so references to its
// entries stay valid.
const std::vector<TCliCommand> &CliCommands()
{
    // Each row fills TCliCommand in member order: name, usage, summary, run function. Continuation
    // lines inside the strings carry their own six spaces, because printUsage indents only the
    // first line of a summary.
    static const std::vector<TCliCommand> commands = {
        {"tree", "FILE [--depth N] [--json]", "list the file's block tree", RunTreeCommand},
        {"find", "FILE TAG-OR-NAME-OR-RESOURCE [--all]",
         "print the offset of the first (or every) matching block, or of the resource (script:42)", RunFindCommand},
        {"dump", "FILE BLOCK -o OUT", "write the block's decoded bytes to OUT", RunDumpCommand},
        {"info", "FILE BLOCK [--json] [--specs SCRIPT] [--game-version N] [--notes DIR]",
         "describe the block: type, place, your note, the described fields and the informer's buttons",
         RunInfoCommand},
        {"note", "FILE BLOCK [TEXT] [--notes DIR]",
         "print your note on the block, or set it to TEXT (\"\" removes it); notes are kept as the\n"
         "      window keeps them, in the Annot folder beside the programs (or in the user's data folder)",
         RunNoteCommand},
        {"export",
         "FILE BLOCK [--decoder NAME] [--image N | --sound N | --all | --animation N] [--game-version N]\n"
         "      [--structured] [--text TEXT] -o OUT\n"
         "      [--codec NAME] [--quality Q] [--keyframes N] [--data-rate KB] [--audio-codec NAME] [--audio-format N]",
         "write what a decoder makes of the block: PNG for pictures and palettes, UTF-8 for text,\n"
         "      bytes for unpacked entries, AVI for videos (OUT.avi; long videos in OUT.00.avi, OUT.01.avi, ...),\n"
         "      16-bit PCM WAV for sampled sound, MIDI files for music, a bundle's wave files as they are;\n"
         "      --all writes every picture (or sound) into the folder OUT as 0000.png, 0001.png, ... (a picture\n"
         "      that cannot be decoded is named on standard error, the others are written, and the status is 2;\n"
         "      blank pictures are left out);\n"
         "      --animation N writes the steps of a costume's animation N, each composed from its limbs,\n"
         "      into the folder OUT the same way;\n"
         "      --text: the sample text the \"Font\" decoder draws (a charset's or NUT font's glyphs are\n"
         "      \"Glyphs\", picture N the glyph of code N, and \"Glyph Sheet\");\n"
         "      --structured writes decompiled SCUMM scripts with if / else and while blocks",
         RunExportCommand},
        {"export-all",
         "FILE... -o DIR [--only KINDS] [--jobs N] [--scripts listing|decompiled|structured|all] [--force] [--json]\n"
         "      [--game-version N]",
         "write everything the decoders make of each file into DIR/FILE/, laid out by the game's own\n"
         "      numbers (rooms/012-lab/room.png, scripts/042.txt, costumes/007/cel-000.png, ...), with\n"
         "      manifest.json listing every file written or the reason it could not be; KINDS: a comma-\n"
         "      separated list of rooms, objects, costumes, scripts, sounds, charsets, videos, lua, entries;\n"
         "      --jobs: workers (default one per processor); --force: replace files already in DIR/FILE/;\n"
         "      --json: the manifest on standard output; status 2 when anything failed, 130 when interrupted",
         RunExportAllCommand},
        {"inspect", "FILE BLOCK [--decoder NAME] [--json] [--game-version N]",
         "what the decoder reads of the block, as label: value lines or as JSON", RunInspectCommand},
        {"strings", "FILE... [--format tsv|po] [-o OUT] [--game-version N]",
         "write every text of the game files with its place: the scripts' messages, object names, room\n"
         "      names, the string constants of compiled Lua; TSV (file, room, resource, block, offset, kind,\n"
         "      text) or a PO file for translators' tools; control codes as \\255\\003 and the like",
         RunStringsCommand},
        {"codecs", "[--json] [--rate HZ] [--channels N]",
         "list the video compressors and audio formats an AVI export can use", RunCodecsCommand},
    };
    return commands;
}

namespace {

void printUsage(std::ostream &out)
{
    out << "usage: delvorin-cli COMMAND ARGUMENTS\n\ncommands:\n";
    // The "tree" row, for example, comes out as "  tree FILE [--depth N] [--json]" with its
    // summary on the next line, six spaces in.
    for (const TCliCommand &c : CliCommands())
        out << "  " << c.Name << " " << c.Usage << "\n      " << c.Summary << "\n";
    out << "\nBLOCK is the decimal or 0x-hex offset of a listed block, a path of tags or\n"
           "names from the top level with an optional 0-based index among siblings of\n"
           "that tag (LECF/LFLF[1]/ROOM/RMIM), or a resource as the game numbers it:\n"
           "room:12, script:42, local-script:12/200 (room, number), entry-script:12,\n"
           "exit-script:12, object:86, object-image:86, costume:7, sound:3, charset:2\n";
}

} // namespace

// A status returned by the run function passes through unchanged, so a command can report its own
// values, such as the 130 of an interrupted export-all.
int RunCli(const std::vector<std::string> &arguments, TCliIO &io)
{
    // A call without words is a usage error, so the help goes to the error stream with status 1.
    // Help that was asked for goes to the output stream with status 0 and can be piped.
    if (arguments.empty()) {
        printUsage(io.Err);
        return 1;
    }
    // Only the first word is tested here: "tree --help" goes to the tree command with "--help" as
    // one of its words.
    if (arguments[0] == "help" || arguments[0] == "--help" || arguments[0] == "-h") {
        printUsage(io.Out);
        return 0;
    }
    for (const TCliCommand &command : CliCommands()) {
        if (command.Name != arguments[0])
            continue;
        try {
            // With nothing after the name, begin() + 1 equals end() and the command gets an empty
            // list.
            return command.Run({arguments.begin() + 1, arguments.end()}, io);
        } catch (const ECliUsage &e) {
            // This handler has to stand before the one for std::exception: ECliUsage derives from
            // it, and in the other order a usage error would end with status 2 and without the
            // usage line.
            io.Err << "delvorin-cli " << command.Name << ": " << e.what() << "\n"
                   << "usage: delvorin-cli " << command.Name << " " << command.Usage << "\n";
            return 1;
        } catch (const std::exception &e) {
            // Any other standard exception, a failed allocation included, gives one line and
            // status 2.
            io.Err << "delvorin-cli " << command.Name << ": " << e.what() << "\n";
            return 2;
        }
    }
    // Reached only when no entry matched, since a match returns from the try block or from one of
    // its handlers.
    io.Err << "delvorin-cli: unknown command \"" << arguments[0] << "\"\n";
    printUsage(io.Err);
    return 1;
}
