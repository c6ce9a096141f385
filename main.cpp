// The program entry: everything lives in the game library.
#include "shell/entry.h"

int main() { return RunProgram(); }
