#pragma once
// The command line of vost-batch: what it asks for, and its help text.
#include <optional>
#include <string>
#include <vector>

#include "model/MessageCatalog.h"

namespace vost::batch {

struct Options {
    std::string model;
    std::optional<int> steps;
    std::optional<int> untilStable;
    std::string history, nodes, cells, image, colorbar, save, plot;
    bool potentialMap = false;
    std::string vtu, vtuSeries, dxf, svg;
    bool vtuAscii = false;  // the .vtu files as text instead of compressed binary
    std::optional<int> every;
    bool reuse = true;
    std::optional<Language> language;  // --lang
    bool help = false;
    bool version = false;
};

// One file that the run writes, with the option that names it ("--nodes").
struct OutputFile {
    std::string option;
    std::string path;
};

// The files the options ask for, in the order of the help text (the series folder is not
// among them: it holds several).
std::vector<OutputFile> OutputFiles(const Options& o);

// Thrown by ParseOptions: the one line that tells what is wrong with the arguments.
struct UsageError {
    Phrase reason;
};

// The arguments without the program name. Options take their value as "--steps 3" or
// "--steps=3"; after "--" every argument is a model file name.
Options ParseOptions(const std::vector<std::string>& args);

// The language of vost-batch's messages: --lang when the arguments give a valid one, else
// the locale's (LanguageFromEnvironment). Known before the arguments are checked, so that a
// usage error is told in it too.
Language ChosenLanguage(const std::vector<std::string>& args);

// The --help text: usage line, options, output and exit status, within 80 columns and in
// the layout help2man reads for the manual page.
std::string Usage();

// The --version text: "vost-batch VERSION".
std::string VersionText();

}  // namespace vost::batch
