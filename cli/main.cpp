/*
 * Passes the arguments and standard streams to RunCli and returns its status.
 */
#include "cliCommands.h"

#include <iostream>

int main(int argc, char **argv)
{
    std::ios::sync_with_stdio(false);
    TCliIO io{std::cout, std::cerr};
    int status = RunCli({argv + 1, argv + argc}, io);
    std::cout.flush();
    return status;
}
