#include "console/editor/line_editor.h"

#include "console/model/conio.h"

#include <climits>

namespace {

// The bytes the last character of s[0 .. len) takes, len > 0: a UTF-8 lead
// byte and the continuation bytes after it, even when fewer than it asks
// for; any other byte alone.
int last_character_bytes(const char *s, int len) {
    int k = 0; // continuation bytes at the end
    while (k < 3 && k < len - 1 && (s[len - 1 - k] & 0xc0) == 0x80) k++;
    unsigned char lead = s[len - 1 - k];
    int wants = lead >= 0xf8 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    return k > 0 && wants >= k + 1 ? k + 1 : 1;
}

} // namespace

char *edit_line(char *s, int n, line_info *info, int (*next_key)(), void (*bell)()) {
    int at[256][2]; // where each byte was echoed, to take it back
    const int keep = n - 1 < int(sizeof at / sizeof at[0]) ? n - 1 : int(sizeof at / sizeof at[0]);
    int len = 0;       // bytes kept in s
    long past = 0;     // bytes typed past the kept ones
    bool tail = false; // one of them is not white space
    auto back = [&](int bytes) {
        len -= bytes;
        gotoxy(at[len][0], at[len][1]);
        for (int i = 0; i < bytes; i++) putch(' ');
        gotoxy(at[len][0], at[len][1]);
    };
    for (;;) {
        int k = next_key();
        if (k == '\r' || k == '\n') break;
        if (k == 0x7f || k == '\b') {
            if (past > 0)
                past = 0, tail = false;
            else if (len > 0)
                back(last_character_bytes(s, len));
        } else if (k == 0x15) {
            past = 0, tail = false;
            if (len > 0) back(len);
        } else if (k == 0x04) {
            if (len == 0 && past == 0) return nullptr;
        } else if (!is_byte_key(k) || (k < 32 && k != '\t')) {
            // other keys and control characters have no meaning here
        } else if (len >= keep) {
            if (past < LONG_MAX - len) past++;
            // A typed line holds no other white space than these.
            if (k != ' ' && k != '\t') tail = true;
            bell();
        } else {
            at[len][0] = wherex(), at[len][1] = wherey();
            s[len++] = char(k);
            putch(k == '\t' ? ' ' : k);
        }
    }
    s[len] = 0;
    info->len = len + past;
    info->tail = tail;
    return s;
}
