// Runs the main loop in this process on input held in memory and keeps a
// copy of the screen model at every key wait.
#pragma once

#include "app/app.h"
#include "console/input/line_input.h"
#include "console/model/conio.h"
#include "console/model/display.h"
#include "console/model/screen.h"
#include "screen_text.h"

#include <string>
#include <vector>

inline std::vector<screen> &shots() {
    static std::vector<screen> s;
    return s;
}

inline const display recorder = {
    [] {
        shots().push_back(scr);
        return int(' ');
    },
    file_line,
    [] {},
    [] { return false; },
    [] {},
};

// The screens shown at each key wait while the program reads `input`.
inline std::vector<screen> runipn(const std::string &input) {
    shots().clear();
    screen_init();
    use_expression_line_rules();
    read_from_memory(input.data(), input.size());
    active_display = &recorder;
    ipn();
    return shots();
}
