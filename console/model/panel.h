// The teaching panel: the text that explains the conversion beside the
// screen, as data. The program fills it before each key wait and line read;
// a display with room for it places the text and never decides what it
// says. Nothing in it is part of the screen model.
#pragma once

#include <cstdint>

constexpr int panel_line_max = 48; // the bytes of one line, its NUL included
constexpr int panel_table_rows = 11;
constexpr int panel_key_rows = 4;
constexpr int panel_input_max = 80; // a squeezed expression with its end marker
constexpr int panel_text_max = 192; // the bytes of the step's sentences

struct panel_text {
    std::uint64_t version; // a new number whenever the text changes; 0: never filled
    int table_rows;
    char table[panel_table_rows][panel_line_max]; // the table of priorities
    int key_rows;
    char keys[panel_key_rows][panel_line_max]; // what the keys do
    char input_title[panel_line_max];
    char input[panel_input_max]; // the squeezed expression; empty when there is none
    int mark_at, mark_width;     // the characters of input marked; width 0: none
    char step_title[panel_line_max];
    char step[panel_text_max]; // what the step did and why, or why a line was refused
};

extern panel_text panel;

// The parts that stay for the whole run: the lines of the table and of the
// keys, cut to what the panel holds.
void panel_set_fixed(const char *const *table, int table_rows, const char *const *keys,
                     int key_rows);

// The expression shown with the characters [mark_at, mark_at + mark_width)
// marked, under its title.
void panel_set_input(const char *title, const char *input, int mark_at, int mark_width);

// The sentences of the step, under their title.
void panel_set_step(const char *title, const char *text);
