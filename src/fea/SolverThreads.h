#pragma once
// Threads of the direct solver.
//
// The cores a process may use are those of its affinity mask (a process started under
// taskset, a container's CPU set), not the machine's: the nested-dissection order splits the
// grid into a part per such core.
//
// The BLAS under the supernodal factorisation runs on one thread unless its environment asks
// for more (OPENBLAS_NUM_THREADS, GOTO_NUM_THREADS or OMP_NUM_THREADS). The supernodes of a
// plane grid are small: most of the factorisation is in updates of a few hundred rows, where
// a team of BLAS threads costs more in hand-overs than it gains, and on a busy machine every
// call waits for its slowest thread (measured: 5 BLAS threads on 5 cores make a 512 x 512
// factorisation slower, not faster). The library's own OpenMP regions run on the calling
// thread for the same reason.
#include <functional>

namespace vost {

// Cores of the calling process's affinity mask, at least 1.
int AvailableCores();

// Applies the settings above; called before each factorisation, on every thread that factorises.
void SettleSolverThreads();

// Runs work(0, slot), ..., work(count - 1, slot) on up to AvailableCores() threads, the calling
// one among them, each thread taking the next index as it finishes one, with the settings
// above; `slot` (0..AvailableCores() - 1) names the thread, for work space of its own. An
// exception from work is thrown again here once every thread has ended. The other threads
// are kept waiting between calls (one call at a time uses them; a call made meanwhile from
// another thread starts threads of its own). When no further thread can be started, the
// calling thread does the rest.
void ForEachOnCores(int count, const std::function<void(int, int)>& work);

}  // namespace vost
