#include "fea/SolverThreads.h"

#include <dlfcn.h>

#include <cstdlib>

namespace vost {

namespace {

// A function of a library that the process may or may not have loaded.
template <class Function>
Function* Loaded(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

void SettleSolverThreads() {
    // The OpenMP levels are an attribute of the calling thread, so they are set every time.
    if (auto* levels = Loaded<void(int)>("omp_set_max_active_levels")) {
        levels(0);
    }
    static const bool blasSet = [] {
        if (std::getenv("OPENBLAS_NUM_THREADS") == nullptr) {
            if (auto* threads = Loaded<void(int)>("openblas_set_num_threads")) {
                threads(1);
            }
        }
        return true;
    }();
    (void)blasSet;
}

}  // namespace vost
