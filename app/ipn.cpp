#include "app/app.h"
#include "app/line_flow.h"
#include "app/teach.h"
#include "console/model/conio.h"
#include "console/model/display.h"

namespace {

// The key that shows or hides the explanation; it never goes on.
constexpr int explain_key = '?';

// After each action of the trace: the panel says what it did and why, and
// the key wait shows the screen and the panel until a key goes on.
void show_action(const action &a, int) {
    teach_action(a);
    while (getch() == explain_key) teach_toggle_explanation();
}

const line_watch screen_watch = {.after_action = show_action};

} // namespace

int ipn() {
    for (;;) {
        fenster();
        teach_prompt();
        line_info info;
        ptr = get_line(niz, sizeof niz, &info);
        if (!ptr) return 0;
        line_outcome o = take_line(niz, info, screen_watch);
        teach_outcome(o);
        // Both put the key prompt at column 72 of screen row 25: after a
        // conversion the summary window, rows 24 and 25, is the active one.
        int x = 72, y = o.result == line_result::converted ? 2 : 25;
        gotoxy(x, y);
        cprintf("Any key");
        getch();
    }
}
