// Process entry: everything happens in the shell.
#include "shell/main_window.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
