/*
 * Enters the program; the exit status is 0 whenever run returns.
 */
#include "lib/run.hpp"

int main() { fabulanos::run(); }
