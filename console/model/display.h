// The display interface: how the screen model is presented and where keys
// and lines come from. A display never decides what is on the screen; the
// program picks one display for the process and the engine reaches it only
// through getch and get_line.
#pragma once

// What a line read reports besides the line itself.
struct line_info {
    long len;  // the line's full length in bytes, its line end not counted
    bool tail; // the bytes past the kept ones hold a character that is not white space
};

// The key code of a key that sends several bytes (arrows, function keys,
// Alt with a key); every other key is its byte, 0-255.
constexpr int key_sequence = 256;

struct display {
    int (*key)();                                   // presents the screen, waits for a key
    char *(*line)(char *s, int n, line_info *info); // reads a line, echoing it through the model
    void (*close)();                                // undoes what opening it changed, flushes
    // Whether the teaching panel has room beside or below the screen at the
    // display's present size, so that the explanation needs none of the
    // screen's own rows.
    bool (*panel_room)();
};

// How long a key wait of getch lasts before the program goes on by itself,
// in milliseconds; -1 (the default) waits for a key. The wait for a typed
// line is never cut short.
extern int key_wait_limit_ms;

// The display in use; getch and get_line go to it.
extern const display *active_display;

// Presents the screen and waits for one key press, without echo; returns it,
// or -1 when key_wait_limit_ms passed first.
int getch();

// Whether the active display has room for the teaching panel beside or
// below the screen now.
bool panel_room();

// Reads one line into s, keeping at most n - 1 bytes and a terminating NUL,
// and echoes it at the cursor. Returns s, or nullptr when input ends before
// the line's first byte or the read fails.
char *get_line(char *s, int n, line_info *info);
