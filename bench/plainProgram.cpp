// The yardstick of the command line's start-up: a C++ program that prints
// one line and does nothing else (bench/compareStartup.sh).
#include <iostream>

int main()
{
    std::cout << "hello\n";
    return 0;
}
