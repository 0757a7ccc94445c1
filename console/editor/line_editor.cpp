#include "line_editor.h"

#include "conio.h"

char *edit_line(char *s, int n, line_info *info, int (*next_key)(), void (*bell)()) {
    int at[256][2]; // where each byte was echoed, to take it back
    int len = 0;
    auto back = [&] {
        len--;
        gotoxy(at[len][0], at[len][1]);
        putch(' ');
        gotoxy(at[len][0], at[len][1]);
    };
    for (;;) {
        int k = next_key();
        if (k == '\r' || k == '\n') break;
        if (k == 0x7f || k == '\b') {
            if (len > 0) back();
        } else if (k == 0x15) {
            while (len > 0) back();
        } else if (k == 0x04) {
            if (len == 0) return nullptr;
        } else if (k == key_sequence || (k < 32 && k != '\t')) {
            // other keys and control characters have no meaning here
        } else if (len >= n - 1 || len >= int(sizeof at / sizeof at[0])) {
            bell();
        } else {
            at[len][0] = wherex(), at[len][1] = wherey();
            s[len++] = char(k);
            putch(k == '\t' ? ' ' : k);
        }
    }
    s[len] = 0;
    info->len = len;
    info->tail = false;
    return s;
}
