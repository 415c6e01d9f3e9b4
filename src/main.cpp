// The game's entry point: the runner decides between window and headless.
int main() { return 0; }
