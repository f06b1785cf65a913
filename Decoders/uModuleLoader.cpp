/*
 * Finds a module's shared library, loads it and checks its version, keeping either the table it
 * hands out or the text of what went wrong. The constructor takes the first of ModulePlaces that
 * is a regular file, so a file that exists but fails to load ends the search. A failed load is
 * stored as text, and table() raises it each time the table is asked for.
 */
#include "uModuleLoader.h"

#include "uErrors.h"
#include "uFormat.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>

namespace {

// Empty when the link cannot be read; ModulePlaces then leaves this place out.
std::string programFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

// What the loader said, turned into what to do about it. A library that is
// missing is named first in the loader's message ("libavcodec.so.59:
// cannot open shared object file: ...").
std::string loadFailure(const TModuleDescription &module, const std::string &path, const char *said)
{
    const std::string text = said ? said : "";
    const std::string library = text.substr(0, text.find(':'));
    // When the loader names the module's own path first, the module itself is at fault, so the
    // second message is used.
    if (!library.empty() && library != path && library.find(".so") != std::string::npos)
        return Format("%s %s, but its library %s could not be loaded: %s",
                      {module.NeededFor, module.Libraries, library, module.Install});
    return Format("%s the program's %s module \"%s\", which cannot be loaded: it is damaged or belongs to "
                  "another build of the program; reinstall the program",
                  {module.NeededFor, module.Libraries, path});
}

} // namespace

std::vector<std::string> ModulePlaces(const TModuleDescription &module)
{
    // A variable that is set and not empty replaces the other places; there is no falling back to
    // them.
    if (const char *chosen = std::getenv(module.ChoiceVariable); chosen && *chosen)
        return {chosen};
    std::vector<std::string> places;
    if (const std::string folder = programFolder(); !folder.empty())
        places.push_back(folder + "/" + module.FileName);
    if (module.BuildPath && *module.BuildPath)
        places.push_back(module.BuildPath);
    return places;
}

TLoadedModule::TLoadedModule(const TModuleDescription &module)
{
    std::string path, looked;
    for (const std::string &place : ModulePlaces(module)) {
        std::error_code error;
        if (std::filesystem::is_regular_file(place, error)) {
            path = place;
            break;
        }
        looked += (looked.empty() ? "" : ", ") + place;
    }
    if (path.empty()) {
        error_ = Format("%s the program's %s module %s, which is not installed (looked for %s); reinstall the program",
                        {module.NeededFor, module.Libraries, module.FileName, looked});
        return;
    }
    // RTLD_NOW resolves the functions here, so a missing one fails the load instead of a later
    // call.
    void *handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error_ = loadFailure(module, path, ::dlerror());
        return;
    }
    using TEntry = const void *(*)();
    const auto entry = reinterpret_cast<TEntry>(::dlsym(handle, module.EntryPoint));
    const void *table = entry ? entry() : nullptr;
    // The version is compared before any other field is used, because the table's layout is only
    // known once it matches.
    if (!table || *static_cast<const int32_t *>(table) != module.Version) {
        error_ = loadFailure(module, path, nullptr);
        return;
    }
    table_ = table;
}

const void *TLoadedModule::table() const
{
    if (!table_)
        throw EDelvorinError(error_);
    return table_;
}
