#include "ncurses_replay.h"

#include <cstdio>
#include <cstdlib>
#include <curses.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Basic terminal colour of each model colour 0-7, as the encoder maps them.
constexpr short ansi[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                           COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The colour pair of a model text colour (0-15) on a background (0-7); the
// pairs are made once per ncurses screen.
short pair_of(int fg, int bg) { return short(1 + fg * 8 + bg); }

void make_pairs() {
    for (int fg = 0; fg < 16; fg++)
        for (int bg = 0; bg < 8; bg++)
            init_pair(pair_of(fg, bg), short(ansi[fg & 7] + (fg >= 8 ? 8 : 0)), ansi[bg]);
}

// Puts the model's frame in ncurses' screen, every cell in its own colours,
// and the cursor where the model has it.
void put_frame(const screen &s) {
    chtype row[cols];
    for (int y = 0; y < rows; y++) {
        for (int x = 0; x < cols; x++) {
            const cell &c = s.c[y][x];
            row[x] = chtype((unsigned char)glyph(c.ch)) | COLOR_PAIR(pair_of(c.fg, c.bg));
        }
        mvaddchnstr(y, 0, row, cols);
    }
    move(s.y - 1, s.x - 1);
}

// Reads from the pseudo-terminal's master side what was written to the
// slave up to a NUL byte, which is written after ncurses' output: ncurses
// never sends one, and it marks the end of an update without any wait.
std::string drain(int master, int slave) {
    if (write(slave, "", 1) != 1) exit(1);
    std::string got;
    char b[4096];
    for (;;) {
        ssize_t n = read(master, b, sizeof b);
        if (n <= 0) exit(1);
        got.append(b, size_t(n));
        if (got.back() == '\0') break;
    }
    got.pop_back();
    return got;
}

} // namespace

std::vector<std::string> ncurses_updates(const std::vector<screen> &frames, const char *terminal) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) < 0 || unlockpt(master) < 0) exit(1);
    winsize ws = {rows, cols, 0, 0};
    ioctl(master, TIOCSWINSZ, &ws);
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) exit(1);
    // Every byte ncurses writes reaches the master side unchanged.
    termios raw;
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    unsetenv("LINES"), unsetenv("COLUMNS"); // the size comes from the terminal
    FILE *tty = fdopen(slave, "r+");
    SCREEN *sp = newterm(terminal, tty, tty);
    if (!sp) exit(1);
    start_color();
    use_default_colors();
    make_pairs();
    nonl();                 // a line feed is not turned into CR LF on the way out
    idlok(stdscr, TRUE);    // rows may move with the terminal's scrolling
    leaveok(stdscr, FALSE); // the cursor is left where the frame has it

    std::vector<std::string> updates;
    put_frame(frames[0]);
    refresh();
    drain(master, slave);
    for (size_t i = 1; i < frames.size(); i++) {
        put_frame(frames[i]);
        refresh();
        updates.push_back(drain(master, slave));
    }
    endwin();
    drain(master, slave);
    delscreen(sp);
    fclose(tty);
    close(master);
    return updates;
}
