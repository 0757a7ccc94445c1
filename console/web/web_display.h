// The web display: the program in a web page. It takes the keys the page
// has ready (replayed, or typed ahead) in batches without waiting; at every
// wait for a key or a line it hands the page the rows that changed and the
// teaching panel when it changed, and takes the key typed on the page. Lines are typed, through
// the line editor as on a terminal, or come from the exercise file that the
// page gives. Closing it hands over the last of them and tells the page that
// the screen is final.
#pragma once

#include "console/model/display.h"

extern const display web_display;

// Asks the page where lines come from: the exercise file it gives, or typed
// keys when it gives none.
void web_open();
