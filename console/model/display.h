// The display interface: how the screen model is presented and where keys
// and lines come from. A display never decides what is on the screen; the
// program picks one display for the process, and its main loop waits for
// keys and lines here. The engine never reaches a display.
#pragma once

// What a line read reports besides the line itself.
struct line_info {
    long len;  // the line's full length in bytes, its line end not counted
    bool tail; // the bytes past the kept ones hold a character that is not white space
};

// The key code of a key that sends several bytes (function keys, Alt with a
// key) and has no name below; every other key is its byte, 0-255.
constexpr int key_sequence = 256;

// The keys with a name of their own, whatever each display receives for
// them: the four arrows, without Alt, Ctrl or Shift.
constexpr int key_up = 257;
constexpr int key_down = 258;
constexpr int key_right = 259;
constexpr int key_left = 260;

// Not a key: what a key wait that redraws returns when the panel has moved
// during the wait (to beside or below the screen, or off both). The program
// draws the wait again for the new size and waits again.
constexpr int key_redraw = 261;

// The key is a byte of its own, not a key that sends several.
constexpr bool is_byte_key(int k) { return k >= 0 && k < key_sequence; }

// What one key wait asks of the display.
struct key_wait {
    // How long the wait lasts before the program goes on by itself, in
    // milliseconds; -1 waits for a key. The wait for a typed line is never
    // cut short.
    int limit_ms = -1;
    // The wait draws differently with the panel beside or below the screen
    // than without it: key_redraw comes back when that changes.
    bool redraws = false;
};

struct display {
    int (*key)(const key_wait &w);                  // presents the screen, waits for a key
    char *(*line)(char *s, int n, line_info *info); // reads a line, echoing it through the model
    void (*close)();                                // undoes what opening it changed, flushes
    // Whether the teaching panel has room beside or below the screen at the
    // display's present size, so that the explanation needs none of the
    // screen's own rows.
    bool (*panel_room)();
    void (*bell)(); // rings the bell, at the latest with the next key wait
    // Whether the whole panel stands beside the screen now, with room for
    // more than the step: the value stack of an evaluation goes there
    // instead of on the screen.
    bool (*panel_beside)();
};

// The display in use; getch and get_line go to it.
extern const display *active_display;

// Presents the screen and waits for one key press, without echo; returns it
// (a byte, a named key or key_sequence).
int getch();

// The same wait as w asks for it: -1 when w.limit_ms passed first, and
// key_redraw for a wait that redraws when the panel has moved.
int wait_key(const key_wait &w);

// Rings the bell of the active display: a key that has no meaning at this
// wait.
void bell();

// Whether the active display has room for the teaching panel beside or
// below the screen now.
bool panel_room();

// Whether the active display shows the whole panel beside the screen now.
bool panel_beside();

// Reads one line into s, keeping at most n - 1 bytes and a terminating NUL,
// and echoes it at the cursor. Returns s, or nullptr when input ends before
// the line's first byte or the read fails.
char *get_line(char *s, int n, line_info *info);
