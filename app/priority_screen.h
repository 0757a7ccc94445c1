// The table of priorities over the trace window, on a key at any wait: the
// table as the panel shows it, what its two numbers mean, and the actions
// the comparison does not decide. Drawn on the screen model, so that every
// display shows it.
#pragma once

// Draws the table over the trace window, screen rows 7 to 23, in the
// window's colours; the window, colours and cursor are left as they were.
// The caller puts the screen back when the next key comes.
void show_priorities();
