// The editing rules of a typed line, written down directly: what the line
// editor must make of a list of key presses.
#pragma once

#include "console/model/display.h"

#include <cstddef>
#include <string>

struct edit_model {
    size_t keep;            // the most bytes the line keeps
    std::string line;       // the bytes kept
    std::string past;       // the bytes typed past the limit, counted and not kept
    size_t echoed = 0;      // the most bytes ever echoed: the cells the editor may have written
    bool ended = false;     // Enter ended the line
    bool input_end = false; // Ctrl-D on an empty line ended input
    int rung = 0;           // bells: one for each byte typed past the limit

    explicit edit_model(size_t limit) : keep(limit) {}

    // Takes back the bytes typed past the limit, all of them, since none
    // was shown; else the last character: a UTF-8 lead byte with the
    // continuation bytes after it, as many as it asks for or fewer; any other
    // byte alone.
    void back() {
        if (!past.empty()) {
            past.clear();
            return;
        }
        auto byte = [&](size_t i) { return static_cast<unsigned char>(line[i]); };
        size_t end = line.size(), lead = end - 1;
        while (lead > 0 && end - lead < 4 && (byte(lead) & 0xc0) == 0x80) lead--;
        size_t asks = byte(lead) >= 0xf8   ? 1
                      : byte(lead) >= 0xf0 ? 4
                      : byte(lead) >= 0xe0 ? 3
                      : byte(lead) >= 0xc0 ? 2
                                           : 1;
        line.resize(end - lead <= asks && end - lead > 1 ? lead : end - 1);
    }

    // One key press.
    void key(int k) {
        if (k == '\r' || k == '\n') {
            ended = true;
        } else if (k == 0x7f || k == '\b') {
            if (!line.empty() || !past.empty()) back();
        } else if (k == 0x15) {
            line.clear(), past.clear();
        } else if (k == 0x04) {
            if (line.empty() && past.empty()) input_end = true;
        } else if (!is_byte_key(k) || (k < 32 && k != '\t')) {
        } else if (line.size() < keep) {
            line += char(k);
            if (line.size() > echoed) echoed = line.size();
        } else {
            past += char(k);
            rung++;
        }
    }

    // The line's full length, what the line read reports.
    long length() const { return long(line.size() + past.size()); }
    // The bytes past the kept ones hold a character that is not white space.
    bool tail() const { return past.find_first_not_of(" \t\v\f\r") != std::string::npos; }
};
