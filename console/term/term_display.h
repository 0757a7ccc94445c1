// The terminal display: the screen model drawn on a real terminal with
// ECMA-48 sequences, keys in raw mode, typed lines through the line editor.
#pragma once

#include "console/model/display.h"

extern const display term_display;

// Called each time the terminal has been given back, also on the way out
// through a signal: what was held back from the terminal (messages for
// standard error) can go now. It must be async-signal-safe.
extern void (*after_give_back)();

// Takes the terminal when standard output is one and there is a keyboard
// (standard input if it is a terminal, else /dev/tty): raw mode, signal
// handlers, descriptors of its own that never block. With NO_COLOR set and
// not empty, no colour is sent. Returns false, changing nothing, when it
// cannot.
bool term_open();
