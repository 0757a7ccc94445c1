// The frames of the program run in this process on one expression: the
// screen model at every key press, as a person typing the expression and
// then stepping through its conversion would see them.
#pragma once

#include "screen.h"

#include <vector>

// Runs the main loop on `expression`, typed one key at a time and then
// Enter, then a key at every key wait until the prompt returns. Element 0 is
// the frame before the first key press; each later one is the model after
// one key press.
std::vector<screen> frames_of(const char *expression);
