// The teaching panel: the text that explains the conversion beside the
// screen, as data. The program fills it before each key wait and line read;
// a display with room for it places the text and never decides what it
// says. Nothing in it is part of the screen model.
#pragma once

#include <cstdint>

constexpr int panel_line_max = 48; // the bytes of one line, its NUL included
constexpr int panel_table_rows = 12;
constexpr int panel_key_rows = 4;
constexpr int panel_input_max = 80; // a squeezed expression with its end marker
// The bytes of the step's sentences: the longest the program writes, those
// that close an evaluation with its last step, its end and a score, with
// room to spare; the same in a shorter sentence for two rows of 80
// columns, and in a few words for one.
constexpr int panel_text_max = 2048;
constexpr int panel_two_rows_max = 2 * 80 + 1;
constexpr int panel_brief_max = 80 + 1;
constexpr int panel_value_rows = 12; // the entries of a value stack the panel keeps
constexpr int panel_value_max = 320; // the bytes of one entry: its expression, value and why
constexpr int panel_hint_max = 81;   // one row of the screen
constexpr int panel_prompt_max = 9;  // the key prompt's place at the end of row 25

struct panel_text {
    std::uint64_t version; // a new number whenever the text changes; 0: never filled
    int table_rows;
    char table[panel_table_rows][panel_line_max]; // the table of priorities
    int key_rows;
    char keys[panel_key_rows][panel_line_max]; // what the keys do
    char input_title[panel_line_max];
    char input[panel_input_max]; // the squeezed expression; empty when there is none
    int mark_at, mark_width;     // the characters of input marked; width 0: none
    // The whole stack from its bottom and the whole tape, where the screen's
    // trace line cuts them (a tape of more than 40 characters); else empty.
    char stack[panel_input_max];
    char tape[panel_input_max];
    char step_title[panel_line_max];
    char step[panel_text_max];        // what the step did and why, or why a line was refused
    char step_brief[panel_brief_max]; // the same in a few words, for one row; may be empty
    // The same in a shorter whole sentence for two rows of 80 columns, where
    // the step's sentences take more; may be empty.
    char step_two_rows[panel_two_rows_max];
    // The learner has asked for the explanation at a wait where the screen's
    // rows 24 and 25 are blank: a display with no room beside or below the
    // screen shows the step there. With prompt_kept the key prompt stands
    // at the end of row 25 (after a refused line), and the step leaves the
    // last ten columns of both rows free.
    bool on_screen;
    bool prompt_kept;
    // The panel goes neither beside nor below the screen; only what the
    // screen's own rows are asked to show of it is shown.
    bool screen_only;
    // The key e evaluates the postfix at this wait (the summary's, when the
    // evaluation is not run by itself): a display with controls of its own
    // offers it as one.
    bool offers_evaluation;
    // The value stack of an evaluation, shown in the place of the table
    // under its title: its entries from the bottom, each with its value,
    // the last one the top. values_below entries lie under the first kept
    // here. No title: there is no evaluation.
    char values_title[panel_line_max];
    int value_count;
    int values_below;
    char values[panel_value_rows][panel_value_max];
    // A few words that a display with no room beside or below the screen
    // shows beside the summary, never over it (the practice score); the
    // step says the same in full. Empty for none.
    char summary_note[panel_line_max];
    // What a terminal shows over the screen's own rows at every size, never
    // part of the screen model, which stays as it is: the characters of the
    // squeezed line on row 4 from column mark_column (0: none), mark_columns
    // of them, marked, with a caret under each on row 6 where caret_row6;
    // a hint on the screen's blank bottom row; where the panel is not
    // beside or below the screen, the keys of the wait in the key prompt's
    // place, column 72 of row 25. Empty for none.
    // A mark that needs_room stands only where the panel is placed beside
    // or below the screen (the explanation is seen where there is room).
    int mark_column, mark_columns;
    bool caret_row6, mark_needs_room;
    char hint[panel_hint_max];
    char key_prompt[panel_prompt_max];
    // The expression tree shown, in Polish notation (each operator before
    // its two operands, so that a display can draw it); empty for none.
    char tree[panel_input_max];
};

extern panel_text panel;

// The parts that stay for the whole run: the lines of the table and of the
// keys, cut to what the panel holds.
void panel_set_fixed(const char *const *table, int table_rows, const char *const *keys,
                     int key_rows);

// What the keys do at the wait now, the first line their title; cut to
// what the panel holds.
void panel_set_keys(const char *const *keys, int key_rows);

// Whether the key e evaluates the postfix at the wait now.
void panel_set_offers_evaluation(bool offers);

// The whole stack and tape, or "" and "" when the screen shows them whole.
void panel_set_stack_and_tape(const char *stack, const char *tape);

// The value stack of an evaluation, its entries from the bottom, under its
// title; only the top panel_value_rows are kept, the rest counted. A title
// of "" shows the table again.
void panel_set_values(const char *title, const char *const *entries, int count);

// The expression shown with the characters [mark_at, mark_at + mark_width)
// marked, under its title.
void panel_set_input(const char *title, const char *input, int mark_at, int mark_width);

// The sentences of the step, under their title, the same in a few words
// for one row and in a shorter sentence for two ("" when the sentences are
// short enough).
void panel_set_step(const char *title, const char *text, const char *brief = "",
                    const char *two_rows = "");

// Whether the step is also to be shown on the screen's rows 24 and 25 where
// there is no room beside or below the screen, and whether it leaves the
// key prompt at the end of row 25 its place.
void panel_set_on_screen(bool on, bool prompt_kept = false);

// Whether the panel is kept off the places beside and below the screen.
void panel_set_screen_only(bool only);

// The few words beside the summary; "" for none.
void panel_set_summary_note(const char *note);

// The characters of the squeezed line marked on row 4 from column, width
// of them (0: none), a caret under them on row 6 or not, and whether they
// are marked only where the panel has room beside or below the screen.
void panel_set_row4_mark(int column, int width, bool caret, bool needs_room = false);

// The hint on the screen's bottom row, and the keys in the key prompt's
// place; "" for none.
void panel_set_hint(const char *hint);
void panel_set_key_prompt(const char *keys);

// The expression tree shown, by its Polish notation; "" for none.
void panel_set_tree(const char *polish);
