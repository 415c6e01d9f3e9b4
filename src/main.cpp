// The game's entry point.
#include "engine/app/Runner.h"

int main(int argc, char** argv) { return eng::runGame(argc, argv); }
