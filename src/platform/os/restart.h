#pragma once
// Starting the game's own executable again (after options that need a fresh
// start). The new process is started directly, never through a shell, so no
// argument can change what runs.
#include <string>
#include <vector>

namespace os {

// Starts /proc/self/exe with the given arguments (argv[0] is the executable's
// path) in the current folder and environment. Returns false, with the reason
// in error, when the new process could not be started; the caller then keeps
// running. The caller ends itself after a true result. The new process
// inherits no open files beyond standard input, output and error.
bool RestartProgram(const std::vector<std::string>& arguments, std::string* error = nullptr);

// True in a process that RestartProgram started (the single-instance lock
// then waits for the old instance to finish closing).
bool StartedByRestart();

}  // namespace os
