#include "app/app.h"
#include "console/input/line_input.h"
#include "console/model/display.h"
#include "console/model/screen.h"
#include "console/system/hooks.h"
#include "console/system/io.h"
#include "engine/buffers.h"

#ifdef __EMSCRIPTEN__
#include "console/web/web_display.h"
#else
#include "console/plain/plain_display.h"
#include "console/term/term_display.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

// A NUL is a control character: it is kept as DEL, another one, so that the
// explanation names it as what it is.
void use_expression_line_rules() { set_line_rules({is_white, char(0x7f)}); }

#ifdef __EMSCRIPTEN__

void open_display(void (*)()) {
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

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so
// that no file the program opens later takes its place: a closed standard
// input ends at once, and a closed standard output (opened for reading
// only) cannot be written.
void open_standard_descriptors() {
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        int null = open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
}

// Ends the program with a message when standard output is open for reading
// only, as a write to it would.
void check_output_writable() {
    int flags = fcntl(1, F_GETFL);
    if (flags >= 0 && (flags & O_ACCMODE) != O_RDONLY) return;
    report_write_error(flags < 0 ? errno : EBADF);
    exit(1);
}

// A terminal that cannot place the cursor gets the screens as text.
bool dumb_terminal() {
    const char *term = getenv("TERM");
    return term && strcmp(term, "dumb") == 0;
}

} // namespace

void prepare_standard_descriptors() {
    open_standard_descriptors();
    check_output_writable();
}

void open_display(void (*after_give_back)()) {
    prepare_standard_descriptors();
    screen_init();
    use_expression_line_rules();
    if (!dumb_terminal() && term_open()) {
        active_display = &term_display;
        set_process_hooks({.await_input = term_await_input, .after_give_back = after_give_back});
    } else {
        plain_to_fd(1);
        active_display = &plain_display;
        set_process_hooks({.before_blocking_read = plain_flush});
    }
    atexit(close_display);
}

#endif
