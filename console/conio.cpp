/*
 * Sends key and line input through one shared display pointer, which conopen sets after preparing
 * the screen model and input.
 */
#include "console/conio.h"
#include "console/display.h"
#include "console/lineio.h"
#include "console/plain.h"
#include "console/screen.h"
#include "console/term.h"

#include <cstdlib>
#include <unistd.h>

const display *disp = &plain;

int getch() { return disp->key(); }

char *getln(char *s, int n, lineinfo *info) { return disp->line(s, n, info); }

static void closedisp() { disp->close(); }

void conopen() {
    scrinit();
    infd(0);
    disp = termopen() ? &term : &plain;
    if (disp == &plain) plainfd(1);
    // closedisp reads disp at exit, so it closes whichever display is current then.
    atexit(closedisp);
}
