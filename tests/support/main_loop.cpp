#include "tests/support/main_loop.h"

#include "app/app.h"
#include "console/input/line_input.h"

std::vector<screen> &shots() {
    static std::vector<screen> s;
    return s;
}

const display recorder = {
    [] {
        shots().push_back(scr);
        return int(' ');
    },
    file_line,
    [] {},
};

std::vector<screen> run_main_loop(const std::string &input, const display *shown) {
    shots().clear();
    screen_init();
    use_expression_line_rules();
    read_from_memory(input.data(), input.size());
    active_display = shown;
    ipn();
    return shots();
}
