/*
 * Hands the command line to the demo scene and returns its exit code.
 */
#include "demo/display_demo.h"

int main(int argc, char** argv) { return lumora::runDisplayDemo(argc, argv); }
