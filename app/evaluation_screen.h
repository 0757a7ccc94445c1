// The evaluation on the screen, where the panel has no place beside it for
// the value stack: the trace window shows the value stack under headings of
// its own on row 6, and the summary, which stays, marks the symbol read on
// its tape. Drawn on the screen model, so that every display shows it.
#pragma once

#include "console/model/screen.h"

// The screen at a wait of the evaluation: the screen s of the summary, with
// "Value stack" and heading on row 6 and the trace window cleared for the
// entries of vstack from the bottom, each with its value, the top one in
// yellow; side by side where a row each does not fit, and the top ones
// kept where even that does not. text, when not "", stands wrapped at the
// foot of the window, as many rows as it takes but one for the top entry;
// where it takes more, brief, its short form, in one row. The symbol at index mark of the tape is marked on the
// summary's notation line; -1 marks none. The window, colours and cursor
// stay those of s, the key prompt's.
void show_evaluation(const screen &s, const char *heading, int mark, const char *text,
                     const char *brief);

// The screen s of the summary with the symbol at index mark of the tape
// marked alone; the rest as it is.
void mark_tape(const screen &s, int mark);
