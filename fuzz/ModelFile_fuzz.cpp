// Fuzz target for the model file reader. Whatever the text: the read either refuses it with
// the file message and the model untouched, or yields a consistent model that writes and
// reads back to itself; a small accepted model is then analysed (ModelChecks.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ModelChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string wrong =
        vost::checks::CheckModelFileText(std::string(reinterpret_cast<const char*>(data), size));
    if (!wrong.empty()) {
        std::fprintf(stderr, "model file fuzz: %s\n", wrong.c_str());
        std::abort();
    }
    return 0;
}
