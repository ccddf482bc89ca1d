#pragma once
// Qt's platform layer looks for the session's runtime folder (XDG_RUNTIME_DIR) when it
// starts, and without one it warns on standard error and makes one under /tmp. A command
// run from a script, cron or a container often has none: this gives the process a private
// folder (mode 0700) for as long as the object lives, and removes it again. When the
// session has a runtime folder, nothing is changed.
#include <string>

namespace vost {

class PrivateRuntimeFolder {
  public:
    PrivateRuntimeFolder();
    ~PrivateRuntimeFolder();
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

  private:
    std::string path_;  // empty when the session's own folder is used
};

}  // namespace vost
