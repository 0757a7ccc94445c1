// The teaching panel, filled from the engine at each moment of the main
// loop: the action just performed and why at every key wait of a trace,
// why a line was refused, the end of a conversion.
#pragma once

#include "console/model/display.h"

// Whose keys the panel lists: a terminal's, or those of the web page, where
// Ctrl-C copies instead of ending the program.
enum class panel_keys { terminal, page };

// Fills the parts of the panel that stay (the table of priorities and the
// keys) and has the moments below fill the rest from now on. Until it is
// called they do nothing, and no display shows a panel.
void teach_open(panel_keys keys);

// The moments of the main loop, each called just before its key wait: a
// blank line; a line refused with the code of the syntax check, or 6 for a
// line too long; a conversion about to run, whose key waits then explain
// last_action; the conversion ended.
void teach_blank_line();
void teach_refused(int code);
void teach_converting();
void teach_converted();

// Input has ended: the panel says so, for a display that goes on showing it
// after the program, as the web page does.
void teach_ended();

// A display that fills the panel before every key wait and line read, then
// hands over to inner for them.
const display *teaching(const display *inner);
