#pragma once
// The single-instance guard: an exclusive flock on a lock file, held for the
// life of the object. The kernel drops the lock when the process ends, however
// it ends, so a crashed game never blocks the next start.
#include <string>

namespace os {

class InstanceLock {
 public:
  // Takes the lock on name + ".lock" in $XDG_RUNTIME_DIR (a per-user folder)
  // or, without one, in the temp folder as name + "-" + uid + ".lock" so that
  // another user of the machine cannot hold it for us. Never blocks, except
  // in a process started by RestartProgram: the instance that restarted it is
  // still shutting down, so it waits up to waitAfterRestartMs for the lock.
  explicit InstanceLock(const std::string& name, int waitAfterRestartMs = 10000);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False when another process holds the lock, or the lock file could not be
  // opened at all (ErrorText says which).
  bool Acquired() const { return fd_ >= 0; }
  const std::string& ErrorText() const { return error_; }
  const std::string& LockPath() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
  std::string error_;
};

}  // namespace os
