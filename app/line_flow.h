// One line through the engine, the same for every front end: the screen
// loop, the step table and the web page each take their lines here and watch
// them go through.
#pragma once

#include "console/model/display.h"
#include "engine/engine.h"

// Takes the line, of which the read reported info, through the engine: a
// blank line is passed over; any other is refused when it does not fit the
// buffers, or reset, squeezed (row 4) and checked, and its message shown on
// row 5; a line that passes is converted with its trace and summary. w is
// told of each moment as it happens. The line is copied into niz unless it
// is niz itself; the screen model is drawn on as the engine does, whether or
// not a display shows it, the trace lines unless w leaves them out. Returns
// what became of the line.
//
// Nothing but line and info decides the way: the same line taken again
// goes through the same moments in the same order.
line_outcome take_line(const char *line, const line_info &info, const line_watch &w);

// The message row 5 shows for what became of a line; "" for a blank line,
// which shows none.
const char *result_message(const line_outcome &o);
