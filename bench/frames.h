// The frames of the program run in this process on one expression: the
// screen model at every key press, as a person typing the expression and
// then stepping through its conversion would see them.
#pragma once

#include "console/model/screen.h"

#include <vector>

// What a key press of a run was for.
enum class key_kind {
    typed,      // a character of the expression typed at the prompt
    key_wait,   // Enter, or a key at a key wait of the conversion
    prompt_back // the key that brings back the prompt for the next line
};

// Runs the main loop on `expression`, typed one key at a time and then
// Enter, then a key at every key wait until the prompt returns. Element 0 is
// the frame before the first key press; each later one is the model after
// one key press, whose kind goes to *kinds (element 0: the first press).
std::vector<screen> frames_of(const char *expression, std::vector<key_kind> *kinds = nullptr);
