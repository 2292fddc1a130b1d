/*
 * Starts the program by calling tessivar::run; main then returns 0.
 */
#include "lib/run.hpp"

int main() { tessivar::run(); }
