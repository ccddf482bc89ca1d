#include "fea/SolverThreads.h"

#include <dlfcn.h>
#include <sched.h>

#include <cstdlib>
#include <thread>

namespace vost {

namespace {

// A function of a library that the process may or may not have loaded.
template <class Function>
Function* Loaded(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_DEFAULT, name));
}

// Whether the environment sets the BLAS's thread count; the library reads it when loaded.
bool BlasThreadsAskedFor() {
    for (const char* name : {"OPENBLAS_NUM_THREADS", "GOTO_NUM_THREADS", "OMP_NUM_THREADS"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

}  // namespace

int AvailableCores() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof(mask), &mask) == 0) {
        const int count = CPU_COUNT(&mask);
        if (count > 0) {
            return count;
        }
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

void SettleSolverThreads() {
    // The OpenMP levels are an attribute of the calling thread, so they are set every time.
    if (auto* levels = Loaded<void(int)>("omp_set_max_active_levels")) {
        levels(0);
    }
    static const bool blasSet = [] {
        if (!BlasThreadsAskedFor()) {
            if (auto* threads = Loaded<void(int)>("openblas_set_num_threads")) {
                threads(1);
            }
        }
        return true;
    }();
    (void)blasSet;
}

}  // namespace vost
