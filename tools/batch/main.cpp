#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "BatchCommand.h"

int main(int argc, char** argv) {
    // Past a file size limit (ulimit -f) a write then fails with "File too large", which is
    // reported and keeps the old file, instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    return vost::batch::RunBatch(args, std::cout, std::cerr, ::isatty(2) == 1);
}
