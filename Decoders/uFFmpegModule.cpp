/*
 * Gets the table of FFmpeg functions through ModuleTable, passing it the entry point, the expected
 * version and the words for a failed load.
 */
#include "uFFmpegModule.h"

#include "uModuleLoader.h"

const TFFmpegModule &FFmpegModule()
{
    return ModuleTable<TFFmpegModule>(
        {kFFmpegModuleName, "DELVORIN_FFMPEG_MODULE", DELVORIN_FFMPEG_MODULE_PATH, "DelvorinFFmpegModule",
         kFFmpegModuleVersion, "AVI export and the lists of codecs need", "FFmpeg",
         "install FFmpeg's libraries (on Debian: apt install libavformat59 libavcodec59 libavutil57 libswscale6)"});
}
