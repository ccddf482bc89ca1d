#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "BatchCommand.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return vost::batch::RunBatch(args, std::cout, std::cerr, ::isatty(2) == 1);
}
