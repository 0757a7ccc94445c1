#include "console/conio.h"
#include "engine/engine.h"

int prior(char symb, int nmr) {
    switch (symb) {
    case '#': return 0;
    case '(': return nmr == 1 ? 6 : 1;
    case ')': return 1;
    case '+':
    case '-': return 2;
    case '*':
    case '/':
    case '%': return 3;
    case '^': return nmr == 1 ? 5 : 4;
    default: return 0;
    }
}

// Shows the stack from its bottom at column 1 and the output tape at column
// 41 on a new line of the trace window, then waits for a key.
static void trace() {
    cprintf("\n");
    gotoxy(1, wherey());
    for (sp1 = stack; sp1 <= sp; sp1++) cprintf("%c", *sp1);
    gotoxy(41, wherey());
    for (; p1 < p2; p1++) cprintf("%c", *p1);
    getch();
}

void opz() {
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

    for (ptr = niz; *ptr; p1 = buf) {
        if (*ptr == '#' && *sp == '#') break;
        if (operand(*ptr))
            *p2++ = *ptr++;
        else if (*ptr == ')' && *sp == '(')
            sp--, ptr++;
        else if (prior(*ptr, 1) > prior(*sp, 2))
            *++sp = *ptr++;
        else {
            if (*sp != '(') *p2++ = *sp;
            sp--;
        }
        trace();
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
