// main only forwards argc and argv to PvMain and returns its exit code.
int PvMain(int argc, char* argv[]);

int main(int argc, char* argv[]) { return PvMain(argc, argv); }
