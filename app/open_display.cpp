#include "app.h"
#include "buffers.h"
#include "display.h"
#include "line_input.h"
#include "screen.h"

#ifdef __EMSCRIPTEN__
#include "web_display.h"
#else
#include "plain_display.h"
#include "term_display.h"

#include <cstdlib>
#endif

void use_expression_line_rules() { set_line_rules({is_white, char(0x80)}); }

#ifdef __EMSCRIPTEN__

void open_display() {
    screen_init();
    use_expression_line_rules();
    // In a web page the page is the only display. Nothing registered for
    // exit runs there: the display itself tells the page when input ends.
    web_open();
    active_display = &web_display;
}

#else

namespace {

void close_display() { active_display->close(); }

} // namespace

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

#endif
