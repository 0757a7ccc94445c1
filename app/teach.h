// The teaching panel, filled from the engine at each wait of the screen
// loop: the action just performed and why at every key wait of a trace, why
// a line was refused, the end of a conversion, what to do at the prompt.
#pragma once

#include "engine/engine.h"

// Whose keys the panel lists: a terminal's, or those of the web page, where
// Ctrl-C copies instead of ending the program.
enum class panel_keys { terminal, page };

// Fills the parts of the panel that stay (the table of priorities and the
// keys) and has the moments below fill the rest from now on. Until it is
// called they do nothing, and no display shows a panel.
void teach_open(panel_keys keys);

// The moments of the screen loop, each called just before its wait: the
// line read; the key wait after action a of a conversion; the key wait after
// a line, with what became of it.
void teach_prompt();
void teach_action(const action &a);
void teach_outcome(const line_outcome &o);

// Input has ended: the panel says so, for a display that goes on showing it
// after the program, as the web page does.
void teach_ended();
