#include "uFFmpegModule.h"

#include "uModuleLoader.h"

#ifndef DELVORIN_FFMPEG_MODULE_PATH
#define DELVORIN_FFMPEG_MODULE_PATH ""
#endif

const TFFmpegModule &FFmpegModule()
{
    static const TLoadedModule loaded(TModuleDescription{
        kFFmpegModuleName, "DELVORIN_FFMPEG_MODULE", DELVORIN_FFMPEG_MODULE_PATH, "DelvorinFFmpegModule",
        kFFmpegModuleVersion, "AVI export and the lists of codecs need", "FFmpeg",
        "install FFmpeg's libraries (on Debian: apt install libavformat59 libavcodec59 libavutil57 libswscale6)"});
    return loaded.Table<TFFmpegModule>();
}
