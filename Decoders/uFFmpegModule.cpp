#include "uFFmpegModule.h"

#include "uErrors.h"
#include "uFormat.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>

namespace {

const char *const kNeededFor = "AVI export and the lists of codecs need";

std::string programFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

// What the loader said, turned into what to do about it. A library of
// FFmpeg that is missing is named first in the loader's message
// ("libavcodec.so.59: cannot open shared object file: ...").
std::string loadFailure(const std::string &path, const char *said)
{
    const std::string text = said ? said : "";
    const std::string library = text.substr(0, text.find(':'));
    if (!library.empty() && library != path && library.find(".so") != std::string::npos)
        return Format("%s FFmpeg, but its library %s could not be loaded: install FFmpeg's libraries "
                      "(on Debian: apt install libavformat59 libavcodec59 libavutil57 libswscale6)",
                      {kNeededFor, library});
    return Format("%s the program's FFmpeg module \"%s\", which cannot be loaded: it is damaged or belongs to "
                  "another build of the program; reinstall the program",
                  {kNeededFor, path});
}

struct TLoaded {
    const TFFmpegModule *Module = nullptr;
    std::string Error;
};

TLoaded load()
{
    const std::vector<std::string> places = FFmpegModulePlaces();
    std::string path, looked;
    for (const std::string &place : places) {
        std::error_code error;
        if (std::filesystem::is_regular_file(place, error)) {
            path = place;
            break;
        }
        looked += (looked.empty() ? "" : ", ") + place;
    }
    if (path.empty())
        return {nullptr, Format("%s the program's FFmpeg module %s, which is not installed (looked for %s); "
                                "reinstall the program",
                                {kNeededFor, kFFmpegModuleName, looked})};
    // Never closed: what it hands out (writers, probes) lives as long as
    // the program.
    void *handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return {nullptr, loadFailure(path, ::dlerror())};
    using TEntry = const TFFmpegModule *(*)();
    const auto entry = reinterpret_cast<TEntry>(::dlsym(handle, "DelvorinFFmpegModule"));
    const TFFmpegModule *module = entry ? entry() : nullptr;
    if (!module || module->Version != kFFmpegModuleVersion)
        return {nullptr, loadFailure(path, nullptr)};
    return {module, {}};
}

} // namespace

std::vector<std::string> FFmpegModulePlaces()
{
    if (const char *chosen = std::getenv("DELVORIN_FFMPEG_MODULE"); chosen && *chosen)
        return {chosen};
    std::vector<std::string> places;
    if (const std::string folder = programFolder(); !folder.empty())
        places.push_back(folder + "/" + kFFmpegModuleName);
#ifdef DELVORIN_FFMPEG_MODULE_PATH
    places.push_back(DELVORIN_FFMPEG_MODULE_PATH);
#endif
    return places;
}

const TFFmpegModule &FFmpegModule()
{
    static const TLoaded loaded = load();
    if (!loaded.Module)
        throw EDelvorinError(loaded.Error);
    return *loaded.Module;
}
