// Placeholder until the plug-in frame lands.
extern "C" __attribute__((visibility("default"))) int V2Link(void*) { return 0; }
extern "C" __attribute__((visibility("default"))) int V2Unlink() { return 0; }
