#pragma once

// Starts the platform, runs the game and shuts down; the process exit code.
int RunProgram();
