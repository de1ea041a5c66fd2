// A core's source as the layer check compiles it: against one core's include
// folders alone, with one of that core's headers and, in the check that must
// fail, a window header as well.
#include VELISTO_CORE_HEADER
#ifdef VELISTO_WINDOW_HEADER
#include VELISTO_WINDOW_HEADER
#endif

int layerCheck() { return 0; }
