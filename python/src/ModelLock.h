#pragma once
// The lock every method of a Python model holds, so that calls from several threads run one
// after the other. The lock is never waited for while the GIL is held: a thread that holds
// the lock may need the GIL to finish, and one waiting with the GIL would block it forever.
// So an uncontended lock is taken at once, and a contended one with the GIL released.
#include <pybind11/pybind11.h>

#include <mutex>

namespace vost::python {

class ModelLock {
  public:
    // Called with the GIL held; returns with the GIL held and the lock taken.
    explicit ModelLock(std::mutex& mutex) : lock_(mutex, std::try_to_lock) {
        if (!lock_.owns_lock()) {
            pybind11::gil_scoped_release unheld;
            lock_.lock();
        }
    }

  private:
    std::unique_lock<std::mutex> lock_;
};

// For the long operations: the GIL released first, then the lock taken; the GIL comes back
// after the lock is given up.
class ReleasedModelLock {
  public:
    explicit ReleasedModelLock(std::mutex& mutex) : lock_(mutex) {}

  private:
    pybind11::gil_scoped_release unheld_;  // declared first: released before, taken back after
    std::lock_guard<std::mutex> lock_;
};

}  // namespace vost::python
