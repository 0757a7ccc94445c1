// The line editor: a line typed at the keyboard, echoed through the screen
// model at the cursor in the current colours.
#pragma once

#include "display.h"

// Edits one line into s, keeping at most n - 1 bytes and a NUL, from the key
// presses that next_key gives (each call presents the echo before it waits).
// Backspace takes back the last byte, Ctrl-U the whole line, Enter ends the
// line, Ctrl-D on an empty line ends input (nullptr). A tab is kept and shown
// as a blank; other control keys and keys that send several bytes (code
// key_sequence) have no meaning here. A byte that does not fit
// rings bell. Returns s.
char *edit_line(char *s, int n, line_info *info, int (*next_key)(), void (*bell)());
