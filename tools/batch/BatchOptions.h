#pragma once
// The command line of vost-batch: what it asks for, and its usage text.
#include <optional>
#include <string>
#include <vector>

namespace vost::batch {

struct Options {
    std::string model;
    std::optional<int> steps;
    std::optional<int> untilStable;
    std::string history, nodes, cells, image, colorbar, save, plot;
    bool potentialMap = false;
    std::string vtu, vtuSeries, dxf, svg;
    std::optional<int> every;
    bool reuse = true;
    bool help = false;
};

// Thrown by ParseOptions: the one line that tells what is wrong with the arguments.
struct UsageError {
    std::string reason;
};

// The arguments without the program name.
Options ParseOptions(const std::vector<std::string>& args);

std::string Usage();

}  // namespace vost::batch
