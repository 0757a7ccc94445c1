// The displays: how the screen model is presented and where keys and lines
// come from. A display never decides what is on the screen.
#pragma once

#include "console/conio.h"

struct display {
    int (*key)();                                  // presents the screen, waits for a key
    char *(*line)(char *s, int n, lineinfo *info); // reads a line, echoing it through the model
    void (*close)();                               // undoes what opening it changed, flushes
};

// The display in use; getch and getln go to it.
extern const display *disp;

// Chooses the display for this process: the terminal display when standard
// output is a terminal and there is a keyboard, the plain display otherwise.
// Arranges for the display to be closed on exit.
void conopen();
