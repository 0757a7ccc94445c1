/*
 * Two displays answer the key waits in place of a terminal and copy the global screen model, the
 * second also the panel, at each wait. Both runners empty their record, set up the screen and the
 * line rules, load the input and install their display before they call ipn(), which reaches the
 * record through the display's callbacks. Those callbacks capture nothing, so the record lives
 * outside the functions.
 */
#include "tests/support/main_loop.h"

#include "app/app.h"
#include "console/input/line_input.h"

#include <deque>

std::vector<screen> &shots() {
    static std::vector<screen> s;
    return s;
}

const display recorder = {
    [](const key_wait &) {
        shots().push_back(scr);
        return int(' ');
    },
    file_line,
    [] {},
    [] { return false; },
    [] {},
    [] { return false; },
};

std::vector<screen> run_main_loop(const std::string &input) {
    shots().clear();
    screen_init();
    use_expression_line_rules();
    read_from_memory(input.data(), input.size());
    active_display = &recorder;
    ipn();
    return shots();
}

bool recorder_panel_beside = false;

namespace {

panel_run current_run;
// The keys still to be pressed; once they run out, every key wait gets a
// blank.
std::deque<int> keys_to_press;

const display panel_recorder = {
    [](const key_wait &w) {
        // Each wait adds one entry to all three vectors, so the same index belongs to the same
        // wait.
        current_run.screens.push_back(scr);
        current_run.panels.push_back(panel);
        current_run.limits.push_back(w.limit_ms);
        if (keys_to_press.empty()) return int(' ');
        int k = keys_to_press.front();
        keys_to_press.pop_front();
        return k;
    },
    file_line,
    [] {},
    [] { return false; },
    [] { current_run.bells++; },
    [] { return recorder_panel_beside; },
};

} // namespace

panel_run run_with_panel(const std::string &input, const std::vector<int> &keys,
                         const teach_settings &settings, panel_keys which, int play_ms) {
    // recorder_panel_beside is not reset here: a value set for one run holds for the next.
    current_run = {};
    keys_to_press.assign(keys.begin(), keys.end());
    teach_open(which, settings);
    screen_init();
    use_expression_line_rules();
    read_from_memory(input.data(), input.size());
    active_display = &panel_recorder;
    ipn({.practice = settings.practice,
         .evaluate = settings.evaluate,
         .play_ms = play_ms,
         .tree = settings.tree});
    return current_run;
}
