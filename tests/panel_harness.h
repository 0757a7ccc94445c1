// The main loop in this process, as harness.h runs it, with the teaching
// panel open and keys given by the test: at every key wait the screen model
// and the panel as they stood.
#pragma once

#include "app/teach.h"
#include "console/model/panel.h"
#include "harness.h"

#include <deque>
#include <string>
#include <vector>

struct panel_run {
    std::vector<screen> screens;    // the screen model at each key wait
    std::vector<panel_text> panels; // the panel beside it
    std::vector<int> limits;        // and key_wait_limit_ms
    int bells = 0;                  // the bells rung
};

inline panel_run &current_panel_run() {
    static panel_run r;
    return r;
}

// The keys still to be pressed; once they run out, every key wait gets a
// blank.
inline std::deque<int> &keys_to_press() {
    static std::deque<int> k;
    return k;
}

inline const display panel_recorder = {
    [] {
        current_panel_run().screens.push_back(scr);
        current_panel_run().panels.push_back(panel);
        current_panel_run().limits.push_back(key_wait_limit_ms);
        if (keys_to_press().empty()) return int(' ');
        int k = keys_to_press().front();
        keys_to_press().pop_front();
        return k;
    },
    file_line,
    [] {},
    [] { return false; },
    [] { current_panel_run().bells++; },
};

// Runs the main loop on input with the panel open as settings say, pressing
// keys at the key waits, then blanks.
inline panel_run run_with_panel(const std::string &input, const std::vector<int> &keys = {},
                                const teach_settings &settings = {},
                                panel_keys which = panel_keys::terminal) {
    current_panel_run() = {};
    keys_to_press().assign(keys.begin(), keys.end());
    teach_open(which, settings);
    screen_init();
    use_expression_line_rules();
    read_from_memory(input.data(), input.size());
    active_display = &panel_recorder;
    ipn(settings.practice);
    return current_panel_run();
}
