#include "app/teach.h"

#include "console/model/display.h"
#include "console/model/panel.h"
#include "engine/explain.h"

#include <iterator>

namespace {

// Whether the explanation of a step is shown: where the display has room
// for it beside or below the screen (at first, unless asked otherwise),
// everywhere, or nowhere.
enum class explanation { where_room, shown, hidden };

// What the teaching module keeps between its moments.
struct teaching_state {
    bool open = false; // teach_open has filled the panel: the moments fill it too
    explanation shown = explanation::where_room;
    action last = {}; // the action of the key wait of a trace that the panel explains
};
teaching_state teaching;

const char *const input_title = "Input";
const char *const step_title = "This step";

} // namespace

void teach_open(panel_keys keys, const teach_settings &settings) {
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
    panel_set_screen_only(settings.screen_only);
    teaching.shown = settings.explain ? explanation::shown : explanation::where_room;
    teaching.open = true;
}

void teach_prompt() {
    if (!teaching.open) return;
    panel_set_on_screen(false);
    panel_set_input(input_title, "", 0, 0);
    panel_set_step(step_title, "Type an expression and press Enter.");
}

void teach_action(const action &a) {
    if (!teaching.open) return;
    teaching.last = a;
    panel_set_input(input_title, niz, a.read_at, 1);
    // The trace runs: the summary's rows are blank, and take the step when
    // the learner asked for it.
    panel_set_on_screen(teaching.shown == explanation::shown);
    if (teaching.shown == explanation::hidden) {
        panel_set_step(step_title, "The explanation is hidden: ? shows it.");
        return;
    }
    char text[explain_max], brief[explain_max];
    explain_action(a, text, sizeof text);
    explain_action_briefly(a, brief, sizeof brief);
    panel_set_step(step_title, text, brief);
}

void teach_toggle_explanation() {
    if (!teaching.open) return;
    bool visible = teaching.shown == explanation::shown ||
                   (teaching.shown == explanation::where_room && panel_room());
    teaching.shown = visible ? explanation::hidden : explanation::shown;
    teach_action(teaching.last);
}

void teach_outcome(const line_outcome &o) {
    if (!teaching.open) return;
    panel_set_on_screen(false);
    char text[explain_max];
    switch (o.result) {
    case line_result::blank:
        panel_set_input(input_title, "", 0, 0);
        panel_set_step(step_title, "The line is blank: there is nothing to convert.");
        break;
    case line_result::too_long:
    case line_result::refused:
        explain_refusal(o, niz, text, sizeof text);
        // A line too long was never squeezed: there is no expression to show.
        if (o.result == line_result::too_long)
            panel_set_input(input_title, "", 0, 0);
        else
            panel_set_input(input_title, niz, o.fault.at, o.fault.width);
        panel_set_step("Why it is refused", text);
        break;
    case line_result::converted:
        // The end marker read meets the one on the stack.
        explain_end(text, sizeof text);
        panel_set_input(input_title, niz, int(ptr - niz), 1);
        panel_set_step(step_title, text);
        break;
    }
}

void teach_ended() {
    if (!teaching.open) return;
    panel_set_on_screen(false);
    panel_set_input(input_title, "", 0, 0);
    panel_set_step(step_title, "The input has ended: every line has been read.");
}
