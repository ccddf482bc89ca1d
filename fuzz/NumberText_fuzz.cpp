// Fuzz target for number text: reading, the text forms and rounding (NumberChecks.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "NumberChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string wrong =
        vost::checks::CheckNumberText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!wrong.empty()) {
        std::fprintf(stderr, "number text fuzz: %s\n", wrong.c_str());
        std::abort();
    }
    return 0;
}
