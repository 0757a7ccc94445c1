/*
 * Forwards each key wait, line read, bell and panel question to the display that active_display
 * points to; until the program sets one, the default answers at once, keys as a blank and lines as
 * end of input.
 */
#include "console/model/display.h"

namespace {

int no_key(const key_wait &) { return ' '; }
char *no_line(char *, int, line_info *) { return nullptr; }
void no_close() {}
bool no_room() { return false; }
void no_bell() {}

// Until the program picks a display: no keys to wait for, no lines.
const display no_display = {no_key, no_line, no_close, no_room, no_bell, no_room};

} // namespace

const display *active_display = &no_display;

int getch() { return active_display->key({}); }

int wait_key(const key_wait &w) { return active_display->key(w); }

void bell() { active_display->bell(); }

bool panel_room() { return active_display->panel_room(); }

bool panel_beside() { return active_display->panel_beside(); }

char *get_line(char *s, int n, line_info *info) { return active_display->line(s, n, info); }
