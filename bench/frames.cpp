#include "frames.h"

#include "app/app.h"
#include "console/model/conio.h"
#include "console/model/display.h"

#include <cstring>

namespace {

std::vector<screen> *recorded = nullptr;
std::vector<key_kind> *kinds_of = nullptr;
const char *typing = nullptr; // the expression being typed
bool typed = false;           // it has been typed: the next line read is the end of input

void record(key_kind k) {
    recorded->push_back(scr);
    if (kinds_of) kinds_of->push_back(k);
}

int key(const key_wait &) {
    record(key_kind::key_wait);
    return ' ';
}

// Types the expression one key at a time, echoing it, then Enter; the next
// call is the end of input, after the key that brought back the prompt.
char *line(char *s, int, line_info *info) {
    if (typed) {
        record(key_kind::prompt_back);
        return nullptr;
    }
    typed = true;
    size_t n = strlen(typing);
    for (size_t i = 0; i < n; i++) {
        putch(typing[i]);
        record(key_kind::typed);
    }
    strcpy(s, typing);
    info->len = long(n);
    info->tail = false;
    return s;
}

const display recording = {key, line, [] {}, [] { return false; }, [] {}, [] { return false; }};

} // namespace

std::vector<screen> frames_of(const char *expression, std::vector<key_kind> *kinds) {
    std::vector<screen> frames;
    recorded = &frames;
    typing = expression;
    typed = false;
    screen_init();
    fenster();
    recorded->push_back(scr); // the frame before the first key press
    kinds_of = kinds;
    active_display = &recording;
    ipn();
    recorded = nullptr;
    kinds_of = nullptr;
    return frames;
}
