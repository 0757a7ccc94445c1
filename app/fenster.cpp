/*
 * Repaints the heading through conio calls, whatever window the last line left active.
 */
#include "app/app.h"
#include "console/model/conio.h"

#include <cstring>

void fenster() {
    const char *title = "Inverse Polish notation based on Dijkstra's algorithm";
    const char *tit = "-----------------------------------------------------";
    const char *t1 = "Enter input string:";
    window(1, 1, 80, 25);
    textbackground(1);
    textcolor(14);
    // Fills the window with the background colour set above.
    clrscr();
    // The rule's length places both rows, so the title must be as long.
    int x = int(80 - strlen(tit)) / 2;
    gotoxy(x, 1);
    cprintf("%s", title);
    gotoxy(x, 2);
    cprintf("%s", tit);
    gotoxy(1, 3);
    cprintf("%s", t1);
}
