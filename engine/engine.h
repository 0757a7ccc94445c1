// The stages of the expression engine. Each works on the buffers of
// buffers.h and writes to the screen through the console operations.
#pragma once

#include "engine/buffers.h"

// Squeezes every white-space character out of the line in niz, in place,
// appends the end marker '#' and shows the result on row 4. Expects the
// per-line reset: ptr and ptr1 at the start of niz, the line at most 78
// characters once squeezed.
void compress();

// Checks the squeezed expression in niz with the table of allowed pairs and
// the parenthesis count. Returns 0 when it is well formed, else the code of
// the first error: 1 bad first character, 2 a character without a class,
// 3 a forbidden pair, 4 unbalanced parentheses, 5 a ')' before its '('.
int syntax();

// The priority of symb: nmr 1 as it comes from the expression, 2 on the top
// of the stack. 0 for a character the table does not know.
int prior(char symb, int nmr);

// Converts the checked expression in niz into inverse Polish notation on the
// output tape, showing the stack and the tape after every action and waiting
// for a key each time, then the summary. Leaves the summary window active.
void opz();
