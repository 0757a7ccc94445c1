#include "term_display.h"

#include "encoder.h"
#include "key_reader.h"
#include "line_editor.h"
#include "line_input.h"
#include "panel.h"
#include "panel_layout.h"
#include "screen.h"
#include "term_modes.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

int keyboard = -1;         // where keys come from
term_state shown;          // what the terminal shows
bool too_small = false;    // the terminal is smaller than the screen; a notice is shown
bool redraw_whole = true;  // the terminal must be cleared and drawn whole
int width = 0, height = 0; // the terminal's size when last measured
char frame[rendermax + block_render_max + 256];
key_bytes keys; // bytes read from the keyboard, not yet taken as keys

// The teaching panel, once the program has filled it: right of the screen
// from column 82 on a terminal of 120 columns and 25 rows or more, or else
// its step alone on row 26 when the terminal has that row.
term_block side_panel, step_row;
term_block *panel_blocks[1];
int panel_block_count = 0;
bool panel_placed = false;        // placed at this size since the panel had text
std::uint64_t panel_laid_out = 0; // the panel's version in the block

// Chooses where the panel goes at the terminal's size, and has it laid out
// and drawn again.
void place_panel() {
    panel_block_count = 0, panel_laid_out = 0;
    panel_placed = panel.version != 0;
    if (too_small || panel.version == 0) return;
    if (width >= 120 && height >= rows) {
        side_panel.left = cols + 1, side_panel.top = 0;
        side_panel.width = width - cols - 1 < block_cols ? width - cols - 1 : block_cols;
        side_panel.height = rows;
        panel_blocks[panel_block_count++] = &side_panel;
    } else if (height > rows) {
        step_row.left = 0, step_row.top = rows;
        step_row.width = width < block_cols ? width : block_cols;
        step_row.height = 1;
        panel_blocks[panel_block_count++] = &step_row;
    }
    forget_block(side_panel);
    forget_block(step_row);
}

// Lays the panel out again when its text has changed since. The program
// fills it after the terminal is taken: it is placed the first time it has
// text.
void lay_out_panel_if_changed() {
    if (!panel_placed && panel.version != 0) place_panel();
    if (panel_block_count == 0 || panel_laid_out == panel.version) return;
    if (panel_blocks[0] == &side_panel)
        lay_out_panel(panel, side_panel);
    else
        lay_out_step_row(panel, step_row);
    panel_laid_out = panel.version;
}

// Reads the terminal's size; any change of it, or of whether the screen
// fits, asks for the terminal to be cleared and drawn again.
void measure() {
    winsize ws = {};
    if (ioctl(1, TIOCGWINSZ, &ws) < 0 || ws.ws_col == 0) ws.ws_col = cols, ws.ws_row = rows;
    bool fits = ws.ws_col >= cols && ws.ws_row >= rows;
    if (too_small == fits || ws.ws_col != width || ws.ws_row != height) redraw_whole = true;
    too_small = !fits;
    width = shown.width = ws.ws_col, height = ws.ws_row;
    place_panel();
}

// Brings the terminal up to date with the model, in one write: the screen,
// or on a terminal too small for it, a notice with the size it needs.
void present() {
    if (too_small && !redraw_whole) return;
    size_t n = 0;
    if (redraw_whole) {
        // Clear the whole terminal once, also the cells outside the screen.
        n = size_t(snprintf(frame, sizeof frame, "\x1b[0m\x1b[H\x1b[2J"));
        if (too_small)
            n += size_t(snprintf(frame + n, sizeof frame - n,
                                 "This terminal is %d x %d; ipn needs %d x %d.", width, height,
                                 cols, rows));
        forget_terminal(shown);
        forget_block(side_panel);
        forget_block(step_row);
        redraw_whole = false;
    }
    if (!too_small) {
        lay_out_panel_if_changed();
        n += render(shown, scr, panel_blocks, panel_block_count, frame + n);
    }
    term_write(frame, n);
}

// Acts on the signals that came in while waiting.
void act_on_signals() {
    if (quit_signal) quit_by_signal(quit_signal);
    if (stop_asked) stop_asked = 0, suspend_process();
    if (resumed) {
        resumed = 0;
        raw_mode();
        redraw_whole = true;
        measure();
    }
    if (resized) resized = 0, measure();
}

// Waits until the keyboard has bytes, or ms milliseconds (-1: no limit).
// Returns false when it timed out. Ends the program when the keyboard is gone.
bool await_keyboard(int ms) {
    for (;;) {
        act_on_signals();
        present();
        pollfd p = {keyboard, POLLIN, 0};
        timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
        int r = ppoll(&p, 1, ms < 0 ? nullptr : &ts, &wait_mask);
        if (r < 0 && errno == EINTR) continue;
        if (r == 0) return false;
        size_t room;
        unsigned char *to = keys.room(&room);
        ssize_t n;
        do n = read(keyboard, to, room);
        while (n < 0 && errno == EINTR);
        if (n <= 0) exit(0); // the terminal has gone: as at end of input
        keys.added(size_t(n));
        return true;
    }
}

// The next key press, waiting for it.
int next_key() {
    for (;;) {
        int k = keys.next(false);
        // The rest of an escape sequence arrives at once, or never.
        if (k < 0 && !keys.empty() && !await_keyboard(30)) k = keys.next(true);
        if (k < 0) {
            if (keys.empty()) await_keyboard(-1);
            continue;
        }
        if (is_control_key(k, VINTR)) quit_by_signal(SIGINT);
        if (is_control_key(k, VQUIT)) quit_by_signal(SIGQUIT);
        if (is_control_key(k, VSUSP)) {
            suspend_process();
            continue;
        }
        return k;
    }
}

int term_key() {
    present();
    return next_key();
}

void ring_bell() { term_write("\a", 1); }

// A line typed at the keyboard, for a file of input that is the keyboard.
char *typed_line(char *s, int n, line_info *info) {
    return edit_line(s, n, info, next_key, ring_bell);
}

void term_close() {
    if (keyboard < 0) return;
    present();
    release_terminal();
    keyboard = -1;
}

} // namespace

const display term_display = {term_key, file_line, term_close};

bool term_open() {
    if (!isatty(1)) return false;
    int kbd = isatty(0) ? 0 : open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (kbd < 0 || !take_terminal(kbd)) {
        if (kbd > 0) close(kbd);
        return false;
    }
    keyboard = kbd;
    read_typed_lines(kbd, typed_line);
    measure();
    before_blocking_read = present;
    return true;
}
