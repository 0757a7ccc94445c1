#include "app/app.h"
#include "app/teach.h"
#include "console/model/conio.h"
#include "console/model/display.h"
#include "engine/engine.h"

#include <cstring>

// Shows a result message on row 5 of the full-screen window. Deleting the
// row first also removes the part of a long row 4 that wrapped onto it.
static void report(const char *t) {
    gotoxy(1, 5);
    delline();
    cprintf("%s", t);
}

// The result messages: t2 to t7 for the codes of the syntax check, t8 for
// a line too long for the buffers.
static const char *const t2 = "Syntax correct";
static const char *const t3 = "Error 1, invalid begin char";
static const char *const t4 = "Error 2, invalid character";
static const char *const t5 = "Error 3, invalid character pair";
static const char *const t6 = "Error 4, unbalanced parentheses";
static const char *const t7 = "Error 5, right ) found before left (";
static const char *const t8 = "Error 6, line too long";
static const char *const msg[] = {t2, t3, t4, t5, t6, t7, t8};

const char *result_message(int code) { return code >= 0 && code <= 6 ? msg[code] : ""; }

int ipn() {
    for (;;) {
        fenster();
        line_info info;
        ptr = get_line(niz, sizeof niz, &info);
        if (!ptr) return 0;
        // flag: the line holds a character that is not white space; kept:
        // how many such characters the squeezed line will have.
        int flag = info.tail, kept = 0;
        for (ptr1 = niz; *ptr1; ptr1++)
            if (!is_white(*ptr1)) flag = 1, kept++;
        int x = 72, y = 25;
        if (strlen(niz) && flag) {
            if (too_long_for_niz(info.len, kept)) {
                report(t8);
                teach_refused(6);
            } else {
                reset_buffers();
                compress();
                int code = syntax();
                report(msg[code]);
                if (code == 0) {
                    teach_converting();
                    opz();
                    teach_converted();
                    y = 2;
                } else {
                    teach_refused(code);
                }
            }
        } else {
            teach_blank_line();
        }
        gotoxy(x, y);
        cprintf("Any key");
        getch();
    }
}
