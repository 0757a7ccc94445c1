#include "app/teach.h"

#include "console/model/panel.h"
#include "engine/engine.h"
#include "engine/explain.h"

#include <iterator>

namespace {

bool teaching_on = false;
bool converting = false; // the key waits are those of a trace
const display *inner_display = nullptr;

const char *const input_title = "Input";
const char *const step_title = "This step";

// The panel for the action opz has just performed: the symbol it read
// marked in the expression, and the sentences.
void explain_last_action() {
    char text[explain_max];
    explain_action(last_action, text, sizeof text);
    panel_set_input(input_title, niz, last_action.read_at, 1);
    panel_set_step(step_title, text);
}

int teaching_key() {
    if (teaching_on && converting) explain_last_action();
    return inner_display->key();
}

char *teaching_line(char *s, int n, line_info *info) {
    if (teaching_on) {
        converting = false;
        panel_set_input(input_title, "", 0, 0);
        panel_set_step(step_title, "Type an expression and press Enter.");
    }
    return inner_display->line(s, n, info);
}

void teaching_close() { inner_display->close(); }

const display teaching_display = {teaching_key, teaching_line, teaching_close};

} // namespace

void teach_open(panel_keys keys) {
    char table[priority_rows][priority_row_max];
    const char *rows[priority_rows];
    int n = priority_table(table);
    for (int i = 0; i < n; i++) rows[i] = table[i];
    static const char *const terminal_keys[] = {"Keys", "any key: the next step", "Ctrl-C: quit",
                                                "Ctrl-D at the prompt: end"};
    static const char *const page_keys[] = {"Keys", "any key: the next step",
                                            "Ctrl-D at the prompt: end"};
    if (keys == panel_keys::page)
        panel_set_fixed(rows, n, page_keys, int(std::size(page_keys)));
    else
        panel_set_fixed(rows, n, terminal_keys, int(std::size(terminal_keys)));
    teaching_on = true;
}

void teach_blank_line() {
    if (!teaching_on) return;
    panel_set_input(input_title, "", 0, 0);
    panel_set_step(step_title, "The line is blank: there is nothing to convert.");
}

void teach_refused(int code) {
    if (!teaching_on) return;
    char text[explain_max];
    explain_error(code, niz, fault, text, sizeof text);
    // A line too long was never squeezed: there is no expression to show.
    if (code == 6)
        panel_set_input(input_title, "", 0, 0);
    else
        panel_set_input(input_title, niz, fault.at, fault.width);
    panel_set_step("Why it is refused", text);
}

void teach_converting() { converting = teaching_on; }

void teach_converted() {
    if (!teaching_on) return;
    converting = false;
    char text[explain_max];
    explain_end(text, sizeof text);
    panel_set_input(input_title, niz, int(ptr - niz), 1);
    panel_set_step(step_title, text);
}

void teach_ended() {
    if (!teaching_on) return;
    panel_set_input(input_title, "", 0, 0);
    panel_set_step(step_title, "The input has ended: every line has been read.");
}

const display *teaching(const display *inner) {
    inner_display = inner;
    return &teaching_display;
}
