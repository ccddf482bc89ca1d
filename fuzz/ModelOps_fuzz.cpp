// Fuzz target for sequences of user operations on one model (ModelOps.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ModelOps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string wrong = vost::checks::RunOperations(data, size);
    if (!wrong.empty()) {
        std::fprintf(stderr, "model operations fuzz: %s\n", wrong.c_str());
        std::abort();
    }
    return 0;
}
