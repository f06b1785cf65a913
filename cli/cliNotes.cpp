// delvorin-cli note: prints or sets the user's note on a block.
#include "cliNotes.h"

#include "cliArgs.h"
#include "cliCommands.h"
#include "cliSession.h"
#include "uAnnotations.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Where the window keeps its data when its own folder cannot be written:
// the user's data location of the program.
fs::path userDataFolder()
{
    // An empty XDG_DATA_HOME counts as unset. With HOME as /home/u the base is then
    // /home/u/.local/share; without HOME it starts at the current directory.
    const char *xdg = std::getenv("XDG_DATA_HOME");
    const char *home = std::getenv("HOME");
    const fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : ".") / ".local" / "share";
    return base / "Quill Moor" / "Delvorin";
}

} // namespace

std::string NotesFolder(const TCliArgs &args)
{
    // A folder given by the option is used as it is, without "Annot" added.
    if (std::optional<std::string> folder = args.Value("--notes"))
        return *folder;
    std::error_code error;
    // When the link cannot be read, the error is set and the access check is skipped, so the
    // user's data folder is chosen.
    const fs::path program = fs::read_symlink("/proc/self/exe", error).parent_path();
    const bool writable = !error && ::access(program.c_str(), W_OK) == 0;
    return ((writable ? program : userDataFolder()) / "Annot").string();
}

int RunNoteCommand(const std::vector<std::string> &words, TCliIO &io)
{
    TCliArgs args(words, {}, {"--notes"});
    // Two words print the note, a third one sets it.
    if (args.Positional().size() != 2 && args.Positional().size() != 3)
        throw ECliUsage("expected a file, a block and, to set the note, its text");
    TCliSession session(args.Positional()[0], io.Err);
    TBlock &block = session.ResolveBlock(args.Positional()[1]);
    TAnnotationStore store(NotesFolder(args), session.Log());
    TAnnotations *notes = store.ForFile(session.FileName());
    if (!notes)
        throw ECliInput("cannot read " + session.FileName());
    if (args.Positional().size() == 2) {
        // A block without a note prints nothing and still succeeds. The note is written unescaped,
        // with its line breaks, unlike the text form of info.
        if (const std::string note = notes->Note(block.Offset, block.Spec->Tag); !note.empty())
            io.Out << note << "\n";
        return 0;
    }
    notes->SetNote(block.Offset, block.Spec->Tag, args.Positional()[2]);
    return 0;
}
