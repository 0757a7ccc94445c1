// The line editor: a line typed at the keyboard, echoed through the screen
// model at the cursor in the current colours. Any display can use it, given
// a source of key presses and a bell.
#pragma once

#include "console/model/display.h"

// Edits one line into s, keeping at most n - 1 bytes and a NUL, from the key
// presses that next_key gives (each call presents the echo before it waits).
// Enter ends the line, Ctrl-U clears it, Ctrl-D on an empty line ends input
// (nullptr). A tab is kept and shown as a blank; other control keys and keys
// that send several bytes (named keys and key_sequence) have no meaning here.
//
// Bytes typed past the n - 1 kept are not shown but counted: each rings
// bell (a display rings it at most once for the bytes of one read), and the
// line's info->len and info->tail tell of them as for a line from a file, so
// that a line too long is reported as such. Backspace takes back the bytes
// past the kept ones all at once, since none of them was shown; else the
// last character, all the bytes of a UTF-8 character. Returns s.
char *edit_line(char *s, int n, line_info *info, int (*next_key)(), void (*bell)());
