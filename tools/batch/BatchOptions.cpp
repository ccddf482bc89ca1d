#include "BatchOptions.h"

#include <cctype>
#include <stdexcept>

#include "model/Types.h"

namespace vost::batch {

namespace {

int ParseCount(const std::string& option, const std::string& text, long least) {
    std::size_t used = 0;
    long value = -1;
    try {
        value = std::stol(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || text[0] == '+' || value < least ||
        value > kIntegerMax) {
        // The step counter is 16-bit: at most 32767 steps follow one analysis.
        throw UsageError{option + " needs a whole number " + std::to_string(least) +
                         "..32767, not '" + text + "'"};
    }
    return static_cast<int>(value);
}

bool EndsWith(std::string text, const std::string& end) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw UsageError{a + " needs a value"};
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--steps") {
            o.steps = ParseCount(a, value(), 0);
        } else if (a == "--no-reuse") {
            o.reuse = false;
        } else if (a == "--until-stable") {
            o.untilStable = ParseCount(a, value(), 1);
        } else if (a == "--plot") {
            o.plot = value();
            if (!EndsWith(o.plot, ".png") && !EndsWith(o.plot, ".svg")) {
                throw UsageError{"--plot writes FILE.png or FILE.svg, not '" + o.plot + "'"};
            }
        } else if (a == "--history") {
            o.history = value();
        } else if (a == "--nodes") {
            o.nodes = value();
        } else if (a == "--cells") {
            o.cells = value();
        } else if (a == "--image") {
            o.image = value();
        } else if (a == "--colorbar") {
            o.colorbar = value();
        } else if (a == "--save") {
            o.save = value();
        } else if (a == "--vtu") {
            o.vtu = value();
        } else if (a == "--vtu-series") {
            o.vtuSeries = value();
        } else if (a == "--every") {
            o.every = ParseCount(a, value(), 1);
        } else if (a == "--dxf") {
            o.dxf = value();
        } else if (a == "--svg") {
            o.svg = value();
        } else if (a == "--map") {
            const std::string& map = value();
            if (map != "stress" && map != "potential") {
                throw UsageError{"--map is stress or potential, not '" + map + "'"};
            }
            o.potentialMap = map == "potential";
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError{"unknown option " + a};
        } else if (o.model.empty()) {
            o.model = a;
        } else {
            throw UsageError{"only one model file, got '" + o.model + "' and '" + a + "'"};
        }
    }
    if (!o.help && o.model.empty()) {
        throw UsageError{"no model file given"};
    }
    if (!o.colorbar.empty() && o.image.empty()) {
        throw UsageError{"--colorbar goes with --image"};
    }
    if (o.every && o.vtuSeries.empty()) {
        throw UsageError{"--every goes with --vtu-series"};
    }
    return o;
}

std::string Usage() {
    return "usage: vost-batch MODEL.model [--steps N] [--until-stable K] [--history FILE]\n"
           "                  [--nodes FILE.csv] [--cells FILE.csv] [--image FILE.png|.svg]\n"
           "                  [--map stress|potential] [--colorbar FILE.png]\n"
           "                  [--save FILE.model] [--plot FILE.png|FILE.svg] [--no-reuse]\n"
           "                  [--vtu FILE.vtu] [--vtu-series DIR [--every K]]\n"
           "                  [--dxf FILE.dxf] [--svg FILE.svg]\n"
           "\n"
           "Reads the model, analyses it as the FEA command does (step counter 0, potentials\n"
           "reset), then runs N optimisation steps (default 0). Prints one line per analysis:\n"
           "  step=K volume=V max=A avg=B min=C iterations=I converged=yes|no unheld=U\n"
           "converged=no: the iteration did not meet its test, or the true residual\n"
           "|F - K x| / |F| of its solution is above 1e-3 (a structure that can move).\n"
           "unheld=U: material cells of parts that no support holds (joined to a support\n"
           "only through corner nodes, or not at all); their results mean nothing, and\n"
           "the image marks them with a cross. A line is reliable when converged=yes and\n"
           "unheld=0.\n"
           "After the steps a closing line:\n"
           "  end=steps|stable|limit step=S unchanged=U [fixed-point=F]\n"
           "(the rule that ended the run, its last step, the steps in a row that switched no\n"
           "cell, and the first step of an exact fixed point if the run reached one).\n"
           "\n"
           "  --until-stable K stop once K steps in a row switched no cell (without --steps:\n"
           "                   at most as many steps as the step counter allows)\n"
           "  --history FILE   the iteration history (header, the analysis, one line a step)\n"
           "  --nodes FILE     node,x,y,u,v after the last step\n"
           "  --cells FILE     row,col,state,stress,potential after the last step\n"
           "  --image FILE     the stress map (or --map potential) as PNG; as SVG with its\n"
           "                   colour scale when FILE ends in .svg\n"
           "  --colorbar FILE  its colour scale as PNG\n"
           "  --save FILE      the model after the last step, as the window saves it\n"
           "  --plot FILE      the convergence chart of the run, PNG or SVG by the extension\n"
           "  --vtu FILE       the structure after the last step as a VTK unstructured grid\n"
           "                   (cells: state, stress, potential; points: displacement,\n"
           "                   fixity, load)\n"
           "  --vtu-series DIR the analysis, every K-th step (--every K, default 1) and the\n"
           "                   last one as DIR/step-NNNNN.vtu, listed in DIR/series.pvd\n"
           "  --dxf FILE       the outline of the material after the last step as DXF (mm)\n"
           "  --svg FILE       the same outline as SVG (mm)\n"
           "  --no-reuse       solve every step, also one whose cells did not change (the\n"
           "                   results are the same to the last bit; only slower)\n"
           "\n"
           "Standard error stays empty when all goes well (a progress bar runs there only on a\n"
           "terminal).\n"
           "\n"
           "Exit status: 0 done, 1 an analysis could not be completed, 2 bad arguments or a\n"
           "file that could not be read or written, 3 --until-stable and the run ended\n"
           "otherwise.\n";
}
}  // namespace vost::batch
