// Runs the main loop in this process on input held in memory and keeps a
// copy of the screen model at every key wait.
#pragma once

#include "app/app.h"
#include "console/display.h"
#include "console/lineio.h"
#include "console/screen.h"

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
    fileline,
    [] {},
};

// The screens shown at each key wait while the program reads `input`.
inline std::vector<screen> runipn(const std::string &input) {
    shots().clear();
    scrinit();
    inmem(input.data(), input.size());
    disp = &recorder;
    ipn();
    return shots();
}

// Row y (1-based) of a screen as text, trailing blanks removed.
inline std::string text(const screen &s, int y) {
    std::string r;
    for (int x = 0; x < cols; x++) r += glyph(s.c[y - 1][x].ch);
    return r.erase(r.find_last_not_of(' ') + 1);
}

// Columns from..to (1-based) of row y, as text with trailing blanks removed.
inline std::string text(const screen &s, int y, int from, int to) {
    std::string r = text(s, y);
    r.resize(cols, ' ');
    r = r.substr(from - 1, to - from + 1);
    return r.erase(r.find_last_not_of(' ') + 1);
}
