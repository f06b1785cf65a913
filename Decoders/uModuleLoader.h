#pragma once
// The program's optional parts that need large libraries (FFmpeg for
// videos, Qt for common pictures) are modules of their own, loaded at their
// first use: most commands never need them, and loading those libraries
// costs more than all the commands do.
//
// A module is looked for at the path in its environment variable when that
// is set, else beside the program, else where the build put it. Its one
// exported function, extern "C" const void *Entry(), returns its table of
// what it offers; every table starts with the 32-bit version of the
// interface it was built with, and a module of another version is refused.
#include <cstdint>
#include <string>
#include <vector>

struct TModuleDescription {
    const char *FileName;        // "libdelvorin-ffmpeg.so"
    const char *ChoiceVariable;  // the environment variable naming another file
    const char *BuildPath;       // where the build put it; empty for none
    const char *EntryPoint;      // the exported function returning the table
    int32_t Version;
    // What the messages say: "<NeededFor> the program's <Libraries> module
    // ..." and, for a library of theirs that is missing, what to do.
    const char *NeededFor;  // "AVI export and the lists of codecs need"
    const char *Libraries;  // "FFmpeg"
    const char *Install;    // "install FFmpeg's libraries (on Debian: apt install ...)"
};

// Where the module is looked for, in order.
std::vector<std::string> ModulePlaces(const TModuleDescription &module);

// One module, loaded when it is made. Never unloaded: what it hands out
// lives as long as the program.
class TLoadedModule {
public:
    explicit TLoadedModule(const TModuleDescription &module);

    // Its table. Raises EDelvorinError saying what to install when the
    // module or a library it needs could not be loaded (at every call).
    template <class TTable>
    const TTable &Table() const
    {
        return *static_cast<const TTable *>(table());
    }

private:
    const void *table() const;

    const void *table_ = nullptr;
    std::string error_;
};

// The table of the module described, loaded at the first call (one module
// for each table type).
template <class TTable>
const TTable &ModuleTable(const TModuleDescription &module)
{
    static const TLoadedModule loaded(module);
    return loaded.Table<TTable>();
}
