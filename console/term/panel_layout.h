// Where the terminal display places the teaching panel's text: the cells of
// a block beside the screen, the rows under it, or, with no room for either,
// the screen's own rows that are blank at that wait. The words are the
// panel's; this only lays them out.
#pragma once

#include "console/model/panel.h"
#include "console/term/encoder.h"

// The colours of the panel: those of the frame.
constexpr int panel_background = 1;      // blue
constexpr int panel_text_colour = 14;    // yellow
constexpr int panel_title_colour = 15;   // white
constexpr int panel_mark_background = 4; // red: the symbol being read, or the fault
// The colours of the summary window, which the step takes on the screen.
constexpr int summary_text_colour = 3; // cyan
// The hint on the screen's bottom row: the screen's dim colour.
constexpr int hint_colour = 7; // light grey
// Where the key prompt stands on row 25.
constexpr int key_prompt_column = 72;

// Lays p out in the b.width x b.height cells of b.want, from the top: the
// table of priorities, the input with its marked characters (and a caret
// under them), the step's sentences wrapped at the width, the keys. An
// input wider than the block shows the part around the mark, "..." where
// it is cut. Gives b a new version.
void lay_out_panel(const panel_text &p, term_block &b);

// Lays the step alone out in the rows of b, wrapped at blanks: its
// sentences when they fit, else its few words (as much of them as fits).
// Gives b a new version.
void lay_out_step_rows(const panel_text &p, term_block &b);

// The screen s as the terminal shows it with the panel's parts that stand
// on the screen's own rows: at every size the marks of row 4 and the hint
// on a blank bottom row; and where the panel is not placed beside or below
// the screen, whose keys and caret it shows, the carets of row 6, the key
// prompt at column 72 of row 25, and with p.on_screen, the step over rows 24 and 25 in the summary
// window's colours, laid out as lay_out_step_rows lays it out (row 25 in
// its first 70 columns with p.prompt_kept or a key prompt), and a summary note
// at the right end of row 24 beside the summary when it leaves room, else
// of row 5. With none of them, s itself. The rows it changes carry versions
// of their own, the same for as long as neither the row nor the panel
// changes.
const screen &panel_on_screen(const panel_text &p, const screen &s, bool placed);
