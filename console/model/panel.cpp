/*
 * Holds the panel's texts, counts and flags in one shared object and raises its version number
 * when they change. The setters copy strings into fixed-size fields, cut to fit, and compare them
 * with what was there before. Apart from panel_set_fixed, a setter that finds nothing different
 * leaves the version alone, so an equal version means equal contents as far as these setters go.
 */
#include "console/model/panel.h"

#include <cstring>

panel_text panel;

namespace {

// Copies s into the n bytes of to, cut to fit; true when that changed to.
bool copy_text(char *to, const char *s, int n) {
    // At most n - 1 bytes are looked at, which leaves room for the NUL.
    int len = int(strnlen(s, size_t(n - 1)));
    // The NUL test catches an old text that merely starts with the new one: "ab" over "abc"
    // matches for two bytes, but to[2] is 'c', so it is copied.
    if (strncmp(to, s, size_t(len)) == 0 && to[len] == 0) return false;
    memcpy(to, s, size_t(len));
    to[len] = 0;
    return true;
}

void changed() {
    static std::uint64_t last_version = 0; // the first version is 1
    panel.version = ++last_version;
}

} // namespace

void panel_set_fixed(const char *const *table, int table_rows, const char *const *keys,
                     int key_rows) {
    panel.table_rows = table_rows < panel_table_rows ? table_rows : panel_table_rows;
    for (int i = 0; i < panel.table_rows; i++) copy_text(panel.table[i], table[i], panel_line_max);
    panel.key_rows = 0;
    panel_set_keys(keys, key_rows);
    // Raised whatever the texts held, since the results of copying the table are not looked at.
    changed();
}

void panel_set_keys(const char *const *keys, int key_rows) {
    int n = key_rows < panel_key_rows ? key_rows : panel_key_rows;
    // A shorter list with the same leading rows is a change too; rows past key_rows keep their old
    // text.
    bool c = n != panel.key_rows;
    panel.key_rows = n;
    // The copy stands left of || so that it runs even when c is already true.
    for (int i = 0; i < n; i++) c = copy_text(panel.keys[i], keys[i], panel_line_max) || c;
    if (c) changed();
}

void panel_set_offers_evaluation(bool offers) {
    if (panel.offers_evaluation == offers) return;
    panel.offers_evaluation = offers;
    changed();
}

void panel_set_stack_and_tape(const char *stack, const char *tape) {
    bool c = copy_text(panel.stack, stack, panel_input_max);
    if (copy_text(panel.tape, tape, panel_input_max) || c) changed();
}

void panel_set_values(const char *title, const char *const *entries, int count) {
    bool c = copy_text(panel.values_title, title, panel_line_max);
    // An empty title empties the list, and entries is then not read.
    if (!*title) count = 0;
    // The last entries are kept: with three more than panel_value_rows, below is 3 and entries[3]
    // goes to values[0].
    int below = count > panel_value_rows ? count - panel_value_rows : 0;
    int n = count - below;
    if (n != panel.value_count || below != panel.values_below) c = true;
    panel.value_count = n, panel.values_below = below;
    for (int i = 0; i < n; i++)
        c = copy_text(panel.values[i], entries[below + i], panel_value_max) || c;
    if (c) changed();
}

void panel_set_input(const char *title, const char *input, int mark_at, int mark_width) {
    bool c = copy_text(panel.input_title, title, panel_line_max);
    c = copy_text(panel.input, input, panel_input_max) || c;
    // Without a width there is no mark, so its position is zeroed too and cannot count as a
    // change.
    if (mark_width <= 0) mark_at = mark_width = 0;
    if (panel.mark_at != mark_at || panel.mark_width != mark_width) c = true;
    panel.mark_at = mark_at, panel.mark_width = mark_width;
    if (c) changed();
}

void panel_set_step(const char *title, const char *text, const char *brief, const char *two_rows) {
    bool c = copy_text(panel.step_title, title, panel_line_max);
    c = copy_text(panel.step, text, panel_text_max) || c;
    c = copy_text(panel.step_two_rows, two_rows, panel_two_rows_max) || c;
    if (copy_text(panel.step_brief, brief, panel_brief_max) || c) changed();
}

void panel_set_on_screen(bool on, bool prompt_kept) {
    if (panel.on_screen == on && panel.prompt_kept == prompt_kept) return;
    panel.on_screen = on, panel.prompt_kept = prompt_kept;
    changed();
}

void panel_set_summary_note(const char *note) {
    if (copy_text(panel.summary_note, note, panel_line_max)) changed();
}

void panel_set_screen_only(bool only) {
    if (panel.screen_only == only) return;
    panel.screen_only = only;
    changed();
}

void panel_set_row4_mark(int column, int width, bool caret, bool needs_room) {
    // All four fields are reset together, so two calls without a mark compare equal whatever else
    // they pass.
    if (width <= 0) column = width = 0, caret = needs_room = false;
    if (panel.mark_column == column && panel.mark_columns == width && panel.caret_row6 == caret &&
        panel.mark_needs_room == needs_room)
        return;
    panel.mark_column = column, panel.mark_columns = width, panel.caret_row6 = caret;
    panel.mark_needs_room = needs_room;
    changed();
}

void panel_set_hint(const char *hint) {
    if (copy_text(panel.hint, hint, panel_hint_max)) changed();
}

void panel_set_key_prompt(const char *keys) {
    if (copy_text(panel.key_prompt, keys, panel_prompt_max)) changed();
}

void panel_set_tree(const char *polish) {
    if (copy_text(panel.tree, polish, panel_input_max)) changed();
}
