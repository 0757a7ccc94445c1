#include "app/app.h"
#include "app/line_flow.h"
#include "app/teach.h"
#include "console/model/conio.h"
#include "console/model/display.h"
#include "console/model/screen.h"

#include <cstring>

namespace {

// The key that shows or hides the explanation; it never goes on.
constexpr int explain_key = '?';

// One line on its way through the main loop. Left takes the trace back one
// key wait: the line is taken again from the screen it was read on, and
// since the conversion is the same every time, its waits up to the one
// before are passed over and that one is shown as it was.
struct line_pass {
    char line[sizeof niz]; // the line as read, before it was squeezed
    line_info info;        // what the read said of it
    screen read_on;        // the screen model just after the line was read
    int wait = 0;          // the key waits of the trace met so far in this pass
    int goal = 0;          // the key wait this pass stops at first; 0: every one
    bool back = false;     // Left was pressed: the pass runs on without waits, then goes back
};
line_pass pass;

// Counts a key wait of the trace; whether it is to be shown: not while the
// pass runs on after Left, nor while it passes over the waits before its
// goal.
bool wait_shown() {
    pass.wait++;
    if (pass.back || pass.wait < pass.goal) return false;
    pass.goal = 0;
    return true;
}

// Left at the key wait just counted: back to the one before it, pausing a
// play; at the first, only the bell. Returns whether it goes back.
bool go_back() {
    if (pass.wait <= 1) {
        bell();
        return false;
    }
    pass.back = true;
    pass.goal = pass.wait - 1;
    key_wait_limit_ms = -1;
    return true;
}

// After each action of the trace: the panel says what it did and why, and
// the key wait shows the screen and the panel until a key goes on or back.
void show_action(const action &a, int) {
    if (!wait_shown()) return;
    teach_action(a);
    for (;;) {
        int k = getch();
        if (k == explain_key) {
            teach_toggle_explanation();
        } else if (k != key_left || go_back()) {
            return;
        }
    }
}

const line_watch screen_watch = {.after_action = show_action};

// The key prompt after a line, at column 72 of screen row 25: after a
// conversion the summary window, rows 24 and 25, is the active one. Returns
// whether the loop goes on to the next line; Left after a conversion goes
// back to its last action instead.
bool line_done(const line_outcome &o) {
    teach_outcome(o);
    bool converted = o.result == line_result::converted;
    gotoxy(72, converted ? 2 : 25);
    cprintf("Any key");
    pass.wait++;
    return !(getch() == key_left && converted && go_back());
}

} // namespace

int ipn() {
    const int play_ms = key_wait_limit_ms;
    for (;;) {
        // A play that Left paused goes on with the next line.
        key_wait_limit_ms = play_ms;
        fenster();
        teach_prompt();
        ptr = get_line(niz, sizeof niz, &pass.info);
        if (!ptr) return 0;
        memcpy(pass.line, niz, sizeof niz);
        pass.read_on = scr;
        for (pass.goal = 0;; scr = pass.read_on) {
            pass.wait = 0, pass.back = false;
            line_outcome o = take_line(pass.line, pass.info, screen_watch);
            if (!pass.back && line_done(o)) break;
        }
    }
}
