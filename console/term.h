// The terminal display: the screen model drawn on a real terminal with
// ECMA-48 sequences, keys in raw mode, and the line editor.
#pragma once

#include "console/display.h"

extern const display term;

// Takes the terminal when standard output is one and there is a keyboard
// (standard input if it is a terminal, else /dev/tty): raw mode, signal
// handlers. Returns false, changing nothing, when it cannot.
bool termopen();
