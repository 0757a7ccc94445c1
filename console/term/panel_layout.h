// Where the terminal display places the teaching panel's text: the cells of
// a block beside the screen, or the one row under it. The words are the
// panel's; this only lays them out.
#pragma once

#include "console/model/panel.h"
#include "console/term/encoder.h"

// The colours of the panel: those of the frame.
constexpr int panel_background = 1;      // blue
constexpr int panel_text_colour = 14;    // yellow
constexpr int panel_title_colour = 15;   // white
constexpr int panel_mark_background = 4; // red: the symbol being read, or the fault

// Lays p out in the b.width x b.height cells of b.want, from the top: the
// table of priorities, the input with its marked characters (and a caret
// under them), the step's sentences wrapped at the width, the keys. An
// input wider than the block shows the part around the mark, "..." where
// it is cut. Gives b a new version.
void lay_out_panel(const panel_text &p, term_block &b);

// Lays the step's sentences alone out in the first row of b, cut at its
// width. Gives b a new version.
void lay_out_step_row(const panel_text &p, term_block &b);
