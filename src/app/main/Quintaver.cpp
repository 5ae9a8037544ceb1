// The game's entry.
#include "app/Startup.h"

int main(int argc, char** argv) { return runGame(argc, argv); }
