#pragma once
// On a crash (SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS) the game writes the
// signal and a backtrace to the open log file and to standard error, then dies
// with the signal's default action, so a core dump and the exit status stay as
// they would be without the handler. SIGXFSZ is ignored: a write past the
// file size limit then fails like any failed write instead of ending the game.
namespace os {

// Installs the handlers (with an alternate stack, so a stack overflow is
// reported too). Safe to call more than once.
void InstallCrashHandler();

}  // namespace os
