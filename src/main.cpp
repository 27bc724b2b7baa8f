// Process entry: everything happens in the shell.
int main(int, char**) { return 0; }
