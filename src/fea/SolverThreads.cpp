#include "fea/SolverThreads.h"

#include <dlfcn.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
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

namespace {

// Runs work(i, slot) for the indices not yet taken, the first exception kept.
struct Job {
    int count = 0;
    const std::function<void(int, int)>* work = nullptr;
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failureGuard;

    void Run(int slot) {
        SettleSolverThreads();
        for (int i = next++; i < count; i = next++) {
            try {
                (*work)(i, slot);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureGuard);
                if (!failure) {
                    failure = std::current_exception();
                }
            }
        }
    }
};

// Threads kept waiting between jobs: the fronts of a large factorisation hand out a few
// hundred short jobs, and starting threads for each cost more than the jobs themselves. One
// job at a time; a job asked for while one runs (from another thread) starts threads of its
// own. A child process after fork() has none of its parent's threads, so it makes its own
// pool.
class Pool {
  public:
    explicit Pool(int helpers) : owner_(getpid()), asked_(helpers) {
        try {
            for (int t = 1; t <= helpers; ++t) {
                std::thread(&Pool::Serve, this, t).detach();
                ++started_;
            }
        } catch (const std::system_error&) {
            // fewer helpers: the jobs get those started
        }
    }

    pid_t owner() const { return owner_; }
    int asked() const { return asked_; }

    // Runs the job on the calling thread and on `helpers` of the pool; false, having run
    // nothing, when the pool is busy.
    bool Run(Job& job, int helpers) {
        bool idle = false;
        if (!busy_.compare_exchange_strong(idle, true)) {
            return false;
        }
        {
            const std::lock_guard<std::mutex> lock(guard_);
            job_ = &job;
            wanted_ = std::min(helpers, started_);
            running_ = wanted_;
            ++generation_;
        }
        wake_.notify_all();
        job.Run(0);
        std::unique_lock<std::mutex> lock(guard_);
        done_.wait(lock, [&] { return running_ == 0; });
        job_ = nullptr;
        busy_ = false;
        return true;
    }

  private:
    void Serve(int slot) {
        unsigned long seen = 0;
        std::unique_lock<std::mutex> lock(guard_);
        for (;;) {
            wake_.wait(lock, [&] { return generation_ != seen; });
            seen = generation_;
            if (slot > wanted_) {
                continue;
            }
            Job* job = job_;
            lock.unlock();
            job->Run(slot);
            lock.lock();
            if (--running_ == 0) {
                done_.notify_one();
            }
        }
    }

    pid_t owner_;
    int asked_;
    int started_ = 0;
    std::atomic<bool> busy_{false};  // a job runs (a flag, not a lock: a job's own work may
                                     // ask for another, which then starts threads of its own)
    std::mutex guard_;               // the fields below
    std::condition_variable wake_, done_;
    Job* job_ = nullptr;
    int wanted_ = 0;
    int running_ = 0;
    unsigned long generation_ = 0;
};

// The pool of this process, made on first use with a helper for each core but the caller's.
// It is never destroyed: its threads wait until the process ends.
Pool* PoolOfThisProcess(int cores) {
    static std::mutex made;
    static Pool* pool = nullptr;
    const std::lock_guard<std::mutex> lock(made);
    if (pool == nullptr || pool->owner() != getpid() || pool->asked() < cores - 1) {
        pool = new Pool(cores - 1);  // an outgrown or inherited pool is left as it is
    }
    return pool;
}

// The job on threads started for it alone.
void RunOnNewThreads(Job& job, int threads) {
    std::vector<std::thread> helpers;
    try {
        for (int t = 1; t < threads; ++t) {
            helpers.emplace_back(&Job::Run, &job, t);
        }
    } catch (const std::system_error&) {
        // fewer threads: those started and the calling one share the work
    }
    job.Run(0);
    for (auto& t : helpers) {
        t.join();
    }
}

}  // namespace

void ForEachOnCores(int count, const std::function<void(int, int)>& work) {
    Job job;
    job.count = count;
    job.work = &work;
    const int threads = std::min(count, AvailableCores());
    if (threads <= 1) {
        job.Run(0);
    } else if (!PoolOfThisProcess(AvailableCores())->Run(job, threads - 1)) {
        RunOnNewThreads(job, threads);
    }
    if (job.failure) {
        std::rethrow_exception(job.failure);
    }
}

}  // namespace vost
