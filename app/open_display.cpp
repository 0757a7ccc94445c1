#include "app.h"
#include "buffers.h"
#include "display.h"
#include "line_input.h"
#include "plain_display.h"
#include "screen.h"
#include "term_display.h"

#include <cstdlib>

namespace {

void close_display() { active_display->close(); }

} // namespace

void use_expression_line_rules() { set_line_rules({is_white, char(0x80)}); }

void open_display() {
    screen_init();
    use_expression_line_rules();
    read_from_fd(0);
    if (term_open()) {
        active_display = &term_display;
    } else {
        plain_to_fd(1);
        active_display = &plain_display;
    }
    atexit(close_display);
}
