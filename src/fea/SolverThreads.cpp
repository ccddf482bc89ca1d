#include "fea/SolverThreads.h"

#include <dlfcn.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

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

void ForEachOnCores(int count, const std::function<void(int, int)>& work) {
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failureGuard;
    const auto run = [&](int slot) {
        SettleSolverThreads();
        for (int i = next++; i < count; i = next++) {
            try {
                work(i, slot);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureGuard);
                if (!failure) {
                    failure = std::current_exception();
                }
            }
        }
    };
    std::vector<std::thread> helpers;
    const int threads = std::min(count, AvailableCores());
    try {
        for (int t = 1; t < threads; ++t) {
            helpers.emplace_back(run, t);
        }
    } catch (const std::system_error&) {
        // fewer threads: those started and the calling one share the work
    }
    run(0);
    for (auto& t : helpers) {
        t.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace vost
