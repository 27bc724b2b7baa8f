#pragma once
// The single-instance guard: an exclusive flock on a lock file, held for the
// life of the object. The kernel drops the lock when the process ends, however
// it ends, so a crashed game never blocks the next start.
#include <string>

namespace os {

class InstanceLock {
 public:
  // Takes the lock on name + ".lock" in the user's data folder (AppDataDir,
  // created if missing), where the profiles live, so two copies that would
  // share the profiles always meet the same lock. Never blocks, except
  // in a process started by RestartProgram: the instance that restarted it is
  // still shutting down, so it waits up to waitAfterRestartMs for the lock.
  explicit InstanceLock(const std::string& name, int waitAfterRestartMs = 10000);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False when another process holds the lock, or the lock file could not be
  // opened at all (ErrorText says which).
  bool Acquired() const { return fd_ >= 0; }
  // True only when another process holds the lock: the one case that means
  // the game is running already. Any other failure is ErrorText's to tell.
  bool HeldByAnother() const { return heldByAnother_; }
  const std::string& ErrorText() const { return error_; }
  const std::string& LockPath() const { return path_; }

 private:
  int fd_ = -1;
  bool heldByAnother_ = false;
  std::string path_;
  std::string error_;
};

}  // namespace os
