// The application object of vost-batch, made only when a picture needs the toolkit.
#include <cstdlib>

#include "BatchPlot.h"

namespace vost::batch {

std::unique_ptr<QCoreApplication> GuiApplication(bool needed, bool widgets) {
    if (!needed || QCoreApplication::instance() != nullptr) {
        return nullptr;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "vost-batch";
    static char* argv[] = {name, nullptr};
    return NewApplication(argc, argv, widgets);
}

}  // namespace vost::batch
