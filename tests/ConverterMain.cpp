// The converter's own entry point, renamed, so that a test program can run
// the whole conversion under conditions that it sets up first.
#define main ConverterMain
#include "driver/main.cpp"
