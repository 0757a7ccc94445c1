// The screen as a terminal of a given height shows it.
#pragma once

#include "console/model/screen.h"

// The fewest rows a terminal may have and still show the screen: on one row
// less than the screen, its row 2 (the rule under the title, which carries
// no information) is left out.
constexpr int short_form_rows = rows - 1;

// The screen s as a terminal of `height` rows (at least short_form_rows)
// shows it: s itself from rows rows on; else a view of it with screen rows 1
// and 3 to 25 on the view's rows 1 to 24, each with its row version, and the
// cursor on the view's row of its screen row (on row 1 when it stands on row
// 2). The view's row 25 is never drawn.
const screen &screen_view(const screen &s, int height);

// The view of the screen model itself.
inline const screen &screen_view(int height) { return screen_view(scr, height); }
