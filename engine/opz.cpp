/*
 * Runs the conversion action by action, with the watcher's hooks around each step, then shows the
 * input and the finished tape. Only ptr is reset here, so sp, p1 and p2 must be set beforehand.
 */
#include "console/model/conio.h"
#include "engine/engine.h"

void trace() {
    cprintf("\n");
    gotoxy(1, wherey());
    for (sp1 = stack; sp1 <= sp; sp1++) cprintf("%c", *sp1);
    gotoxy(41, wherey());
    for (; p1 < p2; p1++) cprintf("%c", *p1);
}

void opz(const line_watch &w) {
    textbackground(4);
    textcolor(15);
    gotoxy(1, 6);
    cprintf("Stack");
    gotoxy(41, 6);
    cprintf("Output tape");
    window(1, 7, 80, 23);
    textbackground(4);
    textcolor(15);
    clrscr();

    int number = 0;
    // trace leaves p1 at p2; going back to buf makes the next row show the whole tape.
    for (ptr = niz; !conversion_done(); p1 = buf) {
        number++;
        if (w.before_action) w.before_action(number);
        action a = step();
        if (w.trace_drawn) trace();
        if (w.after_action) w.after_action(a, number);
    }

    window(1, 24, 80, 25);
    textbackground(1);
    textcolor(3);
    clrscr();
    gotoxy(1, 1);
    cprintf("   input string:");
    cprintf("%s", niz);
    gotoxy(1, 2);
    cprintf("   notation ipn:");
    for (p1 = buf; p1 < p2; p1++) cprintf("%c", *p1);
}
