#include "console/term/term_display.h"

#include "console/editor/line_editor.h"
#include "console/input/line_input.h"
#include "console/model/panel.h"
#include "console/model/screen.h"
#include "console/system/io.h"
#include "console/term/encoder.h"
#include "console/term/key_reader.h"
#include "console/term/panel_layout.h"
#include "console/term/screen_view.h"
#include "console/term/term_modes.h"
#include "console/term/term_wait.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// How long the rest of a started escape sequence may take to come: long
// enough for a remote link that splits it, short enough that a lone Escape
// key is taken at once.
constexpr int split_sequence_ms = 100;

// What the display knows of the terminal and keeps for it between waits.
struct terminal_screen {
    term_state shown;          // what the terminal shows
    bool too_small = false;    // the terminal cannot show the screen; a notice is shown
    bool redraw_whole = true;  // the terminal must be cleared and drawn whole
    bool bell_rung = false;    // the bell is to ring with the next frame
    int width = 0, height = 0; // the terminal's size when last measured
    char frame[rendermax + max_blocks * block_render_max + 256];
    key_bytes keys; // bytes read from the keyboard, not yet taken as keys

    // The teaching panel, once the program has filled it: right of the
    // screen from column 82 on a terminal of 120 columns and 25 rows or
    // more, or else its step alone in the rows under the screen when the
    // terminal has them; with neither, on the screen's own rows when asked.
    term_block side_panel, step_rows;
    term_block *panel_blocks[1];
    int panel_block_count = 0;
    bool panel_placed = false;        // placed at this size since the panel had text
    bool screen_only = false;         // the panel was placed kept off the places beside and below
    std::uint64_t panel_laid_out = 0; // the panel's version in the block
    // Where the panel stood when the key wait began: beside the screen, and
    // beside or below it; and whether the wait is drawn again when that
    // changes.
    bool beside_at_wait = false, room_at_wait = false;
    bool wait_redraws = false;
    // What the last frame presented: the model's row versions, the cursor
    // and the panel's version. A frame asked for with all of them the same
    // and nothing else to do has nothing to write.
    struct {
        std::uint64_t row_versions[rows] = {}, panel = 0;
        int x = 0, y = 0;
    } presented;
};

terminal_screen term;

// Where the panel has room at the terminal's size: beside the screen from
// column 82 on a terminal of 120 columns and 25 rows or more, else in the
// rows under the screen when the terminal has them.
bool room_beside() { return term.width >= 120 && term.height >= rows; }
bool room_below() { return term.height > rows; }

// The whole panel stands beside the screen.
bool term_panel_beside() { return !term.too_small && !panel.screen_only && room_beside(); }

// Chooses where the panel goes at the terminal's size, and has it laid out
// and drawn again.
void place_panel() {
    term.panel_block_count = 0, term.panel_laid_out = 0;
    term.panel_placed = panel.version != 0;
    if (term.too_small || panel.version == 0 || panel.screen_only) return;
    if (room_beside()) {
        term.side_panel.left = cols + 1, term.side_panel.top = 0;
        term.side_panel.width =
            term.width - cols - 1 < block_cols ? term.width - cols - 1 : block_cols;
        // As tall as the terminal: the rows under the screen's foot are the
        // step's too.
        term.side_panel.height = term.height < block_rows ? term.height : block_rows;
        term.panel_blocks[term.panel_block_count++] = &term.side_panel;
    } else if (room_below()) {
        term.step_rows.left = 0, term.step_rows.top = rows;
        term.step_rows.width = term.width < block_cols ? term.width : block_cols;
        int below = term.height - rows;
        term.step_rows.height = below < block_rows ? below : block_rows;
        term.panel_blocks[term.panel_block_count++] = &term.step_rows;
    }
    forget_block(term.side_panel);
    forget_block(term.step_rows);
}

// Lays the panel out again when its text has changed since. The program
// fills it after the terminal is taken: it is placed the first time it has
// text, and again when it is kept off the places beside and below the
// screen or let back.
void lay_out_panel_if_changed() {
    bool placed_for_now = term.panel_placed && term.screen_only == panel.screen_only;
    if (!placed_for_now && panel.version != 0) {
        term.screen_only = panel.screen_only;
        place_panel();
    }
    if (term.panel_block_count == 0 || term.panel_laid_out == panel.version) return;
    if (term.panel_blocks[0] == &term.side_panel)
        lay_out_panel(panel, term.side_panel);
    else
        lay_out_step_rows(panel, term.step_rows);
    term.panel_laid_out = panel.version;
}

// The screen as the terminal shows it: the model, with the panel's step
// over the screen's own rows when the panel has no place beside or below it.
const screen &shown_screen() {
    if (panel.version == 0) return scr;
    return panel_on_screen(panel, scr, term.panel_block_count > 0);
}

// Reads the terminal's size. Any change of it, or of whether the screen
// fits, asks for the terminal to be cleared and drawn again, the panel
// placed anew: a terminal may move or drop what it shows when its size
// changes. The same size changes nothing, and nothing is drawn for it.
void measure() {
    winsize ws = {};
    if (ioctl(output_fd(), TIOCGWINSZ, &ws) < 0 || ws.ws_col == 0)
        ws.ws_col = cols, ws.ws_row = rows;
    bool fits = ws.ws_col >= cols && ws.ws_row >= short_form_rows;
    if (term.too_small != fits && ws.ws_col == term.width && ws.ws_row == term.height) return;
    term.redraw_whole = true;
    term.too_small = !fits;
    term.width = term.shown.width = ws.ws_col, term.height = term.shown.lines = ws.ws_row;
    term.shown.height = term.height >= rows ? rows : short_form_rows;
    place_panel();
}

bool await(int fd, bool for_write, int ms, bool draw);

bool term_panel_room();

// A key wait that draws differently with the panel beside or below the
// screen is to be drawn again: a resize has moved the panel.
bool redraw_wanted() {
    return term.wait_redraws &&
           (term_panel_beside() != term.beside_at_wait || term_panel_room() != term.room_at_wait);
}

// Waits until the terminal takes more of a frame; false when the frame is
// to be dropped, since the terminal must be drawn whole after all (it was
// resized, or the program suspended).
bool room_for_frame(int fd, void *) {
    await(fd, true, -1, false);
    return !term.redraw_whole;
}

// Writes all of p[0 .. n) to the terminal, waiting while it takes no more.
// A write error ends the program with a message and status 1.
void write_frame(const char *p, size_t n) {
    write_result r = write_all(output_fd(), p, n, room_for_frame);
    if (r.end != write_end::failed) return;
    output_lost();
    release_terminal();
    report_write_error(r.error);
    _exit(1);
}

// Brings the terminal up to date with the model, in one write: the screen,
// or on a terminal too small for it, a notice with the size it needs.
void present() {
    if (term.too_small && !term.redraw_whole) return;
    auto &last = term.presented;
    if (!term.redraw_whole && !term.bell_rung && last.panel == panel.version && last.x == scr.x &&
        last.y == scr.y && memcmp(last.row_versions, scr.row_version, sizeof last.row_versions) == 0)
        return;
    memcpy(last.row_versions, scr.row_version, sizeof last.row_versions);
    last.panel = panel.version, last.x = scr.x, last.y = scr.y;
    size_t n = 0;
    if (term.redraw_whole) {
        // Clear the whole terminal once, also the cells outside the screen,
        // with the whole terminal as the scroll region again.
        n = clear_terminal(term.shown, term.frame);
        if (term.too_small) {
            n += size_t(snprintf(term.frame + n, sizeof term.frame - n,
                                 "This terminal is %d x %d; ipn needs %d x %d.", term.width,
                                 term.height, cols, short_form_rows));
            // No key is taken while the notice is shown, and none is kept for later.
            term.keys.drop();
            term.bell_rung = false;
        }
        forget_block(term.side_panel);
        forget_block(term.step_rows);
        term.redraw_whole = false;
    }
    if (!term.too_small) {
        lay_out_panel_if_changed();
        n += render(term.shown, screen_view(shown_screen(), term.height), term.panel_blocks,
                    term.panel_block_count, term.frame + n);
    }
    if (term.bell_rung) term.frame[n++] = '\a';
    term.bell_rung = false;
    write_frame(term.frame, n);
}

// Acts on the signals that came in.
void act_on_signals() {
    if (quit_signal) quit_by_signal(quit_signal);
    if (stop_asked) stop_asked = 0, suspend_process(false);
    if (resumed) {
        resumed = 0;
        raw_mode();
        term.redraw_whole = true;
        measure();
    }
    if (resized) resized = 0, measure();
}

// The keyboard has gone (the terminal was closed; read's errno, or 0 for
// an end of file): the end, with nothing more written to the terminal. What
// was still to be worked through was not, which is no success: status 1.
// Giving the terminal back writes the messages held; nothing is left for
// what runs at exit, and the program ends at once, before the signals that
// come with a closed terminal (SIGHUP, and SIGCONT from the shell).
[[noreturn]] void keyboard_gone(int error) {
    output_lost();
    release_terminal();
    dprintf(2, "ipn: cannot read the keyboard: %s\n",
            error ? strerror(error) : "the terminal was closed");
    _exit(1);
}

// Acts at once on the keys among b[0 .. n) that end or suspend the program,
// wherever it waits; takes the suspend key out. Returns the bytes left.
size_t act_on_control_keys(unsigned char *b, size_t n) {
    size_t left = 0;
    for (size_t i = 0; i < n; i++) {
        if (is_control_key(b[i], VINTR)) quit_by_key(SIGINT);
        if (is_control_key(b[i], VQUIT)) quit_by_key(SIGQUIT);
        if (is_control_key(b[i], VSUSP))
            suspend_process(true);
        else
            b[left++] = b[i];
    }
    return left;
}

// Reads what the keyboard has. Its control keys are acted on at once; the
// other bytes are kept as keys to come, but dropped while the notice is
// shown or when they do not fit. Returns whether it kept any.
bool read_keyboard() {
    unsigned char spill[512];
    size_t room;
    unsigned char *to = term.keys.room(&room);
    bool keep = !term.too_small && room > 0;
    if (!keep) to = spill, room = sizeof spill;
    ssize_t n = read(keyboard_fd(), to, room);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    if (n <= 0) keyboard_gone(n < 0 ? errno : 0);
    size_t left = act_on_control_keys(to, size_t(n));
    if (!keep || left == 0) return false;
    term.keys.added(left);
    return true;
}

// The one wait of the display: until fd is ready (for writing with
// for_write), or with fd -1 until the keyboard has brought keys, or until ms
// milliseconds have passed (-1: no limit). Meanwhile it acts on every signal
// and on the keyboard's control keys, and with draw keeps the terminal up to
// date. Returns false when the time passed first.
bool await(int fd, bool for_write, int ms, bool draw) {
    const deadline end = after_ms(ms);
    for (;;) {
        act_on_signals();
        if (draw) present();
        wait_end e = wait_for(fd, for_write, keyboard_fd(), ms_until(end));
        act_on_signals();
        if (e.keys && read_keyboard() && fd < 0) return true;
        if (fd < 0 && redraw_wanted()) return true;
        if (e.ready) return true;
        if (e.timed_out) return false;
    }
}

// Waits while the notice is shown, until the terminal is large enough for
// the screen again; meanwhile the keys are dropped and the signals acted on.
void await_screen_fits() {
    while (term.too_small) {
        act_on_signals();
        present();
        wait_end e = wait_for(-1, false, keyboard_fd(), -1);
        act_on_signals();
        if (e.keys) read_keyboard();
    }
}

// The next key press, waiting at most ms milliseconds for it (-1: no
// limit); -1 when the time passed first. The time runs only while the
// screen is shown: behind the notice nothing can be seen, and no key taken,
// so the wait starts afresh once the screen is back.
int next_key(int ms) {
    deadline end = after_ms(ms);
    for (;;) {
        if (term.too_small) {
            await_screen_fits();
            end = after_ms(ms);
        }
        if (redraw_wanted()) return key_redraw;
        int k = term.keys.next(false);
        if (k >= 0) return k;
        int left = ms_until(end);
        if (left == 0) return -1;
        if (term.keys.in_sequence()) {
            // The rest of a sequence comes soon after its start, or not at all.
            int wait = left >= 0 && left < split_sequence_ms ? left : split_sequence_ms;
            if (!await(-1, false, wait, true) && !term.too_small) return term.keys.next(true);
        } else if (!await(-1, false, left, true) && !term.too_small) {
            return -1;
        }
    }
}

int term_key(const key_wait &w) {
    term.beside_at_wait = term_panel_beside(), term.room_at_wait = term_panel_room();
    term.wait_redraws = w.redraws;
    present();
    return next_key(w.limit_ms);
}

int typed_key() {
    term.wait_redraws = false;
    return next_key(-1);
}

// The bell rings with the next frame: once for all the bytes of one read.
void ring_bell() { term.bell_rung = true; }


// A line typed at the keyboard, for a file of input that is the keyboard.
char *typed_line(char *s, int n, line_info *info) {
    return edit_line(s, n, info, typed_key, ring_bell);
}

void term_close() {
    if (keyboard_fd() < 0) return;
    present();
    release_terminal();
}

// A descriptor of the program's own for the terminal open on fd, opened
// non-blocking: its file status flags are not shared with the other programs
// on the terminal, which a non-blocking standard output would be. fd itself
// when the terminal cannot be opened again.
int own_descriptor(int fd, int mode) {
    const char *name = ttyname(fd);
    if (!name) return fd;
    int own = open(name, mode | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own < 0) return fd;
    struct stat a, b;
    if (fstat(fd, &a) == 0 && fstat(own, &b) == 0 && a.st_rdev == b.st_rdev) return own;
    close(own);
    return fd;
}

bool term_panel_room() {
    return !term.too_small && !panel.screen_only && (room_beside() || room_below());
}

} // namespace

const display term_display = {term_key,        file_line, term_close,
                              term_panel_room, ring_bell, term_panel_beside};

bool term_open() {
    if (!isatty(1)) return false;
    int kbd = isatty(0) ? own_descriptor(0, O_RDONLY)
                        : open("/dev/tty", O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    int out = own_descriptor(1, O_WRONLY);
    bool usable = can_wait_for(kbd) && can_wait_for(out);
    if (!usable || !take_terminal(kbd, out)) {
        if (kbd > 2) close(kbd);
        if (out > 2) close(out);
        return false;
    }
    read_typed_lines(kbd, typed_line);
    const char *no_colour = getenv("NO_COLOR");
    term.shown.colour = !no_colour || !*no_colour;
    measure();
    return true;
}

void term_await_input(int fd) { await(fd, false, -1, true); }
