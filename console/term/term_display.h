// The terminal display: the screen model drawn on a real terminal with
// ECMA-48 sequences, keys in raw mode, typed lines through the line editor.
#pragma once

#include "console/model/display.h"

extern const display term_display;

// Takes the terminal when standard output is one and there is a keyboard
// (standard input if it is a terminal, else /dev/tty): raw mode, signal
// handlers, descriptors of its own that never block. With NO_COLOR set and
// not empty, no colour is sent. Returns false, changing nothing, when it
// cannot.
bool term_open();

// The wait for a line's bytes on fd while the terminal display is open: it
// keeps the screen up to date and watches the signals and the keyboard
// meanwhile. The process's await_input hook (console/system/hooks.h).
void term_await_input(int fd);
