#include "cliCommands.h"

#include <iostream>

extern "C" {
#include <libavutil/log.h>
}

int main(int argc, char **argv)
{
    std::ios::sync_with_stdio(false);
    // Encoder failures reach the user as one line of ours; FFmpeg's own log
    // would add lines of its own.
    av_log_set_level(AV_LOG_QUIET);
    TCliIO io{std::cout, std::cerr};
    int status = RunCli({argv + 1, argv + argc}, io);
    std::cout.flush();
    return status;
}
