// Process entry: everything happens in the shell.
#include "platform/os/memory_reuse.h"
#include "shell/main_window.h"
#include "shell/scheduler.h"

int main(int argc, char** argv) {
  os::KeepFreedMemoryForReuse();
  const int status = RunProgram(argc, argv);
  // A run in which a mode failed ends with a failure status even when the
  // game went on to the menu and was closed normally.
  return status != 0 ? status : (ModeFailedThisRun() ? 1 : 0);
}
