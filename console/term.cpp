#include "console/term.h"

#include "console/keys.h"
#include "console/lineio.h"
#include "console/render.h"
#include "console/screen.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

int kbd = -1;              // where keys come from
bool typed = false;        // lines are typed at the keyboard, not read from standard input
termios saved;             // the keyboard's modes before we took it
bool gone = false;         // the terminal has gone away: write nothing more
termstate shown;           // what the terminal shows
bool small = false;        // the terminal is smaller than the screen; a notice is shown
bool fresh = true;         // the terminal must be cleared and drawn whole
int width = 0, height = 0; // the terminal's size when last measured
char out[rendermax + 256];
unsigned char in[4096]; // keys read and not yet taken: in[ipos .. iend)
size_t ipos = 0, iend = 0;

volatile sig_atomic_t quitsig = 0; // a signal that ends the program
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t stopped = 0; // Ctrl-Z
volatile sig_atomic_t resumed = 0;
sigset_t waitmask; // the signal mask while waiting for a key: all unblocked

const char restore[] = "\x1b[0m\x1b[?25h\x1b[25;1H\r\n";

void put(const char *p, size_t n) {
    while (n > 0 && !gone) {
        ssize_t w = write(1, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0)
            gone = true;
        else
            p += w, n -= size_t(w);
    }
}

void rawmode() {
    termios t = saved;
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~OPOST;
    // The keys that would send signals arrive as bytes and are acted on in
    // key(), so that they work even without a controlling terminal.
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
    t.c_cflag &= ~(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(kbd, TCSANOW, &t);
}

// Gives the terminal back as we found it, the cursor on a fresh line below
// the screen. Async-signal-safe.
void giveback() {
    if (!gone) put(restore, sizeof restore - 1);
    tcsetattr(kbd, TCSANOW, &saved);
}

void onsignal(int sig) {
    switch (sig) {
    case SIGWINCH: resized = 1; break;
    case SIGTSTP: stopped = 1; break;
    case SIGCONT: resumed = 1; break;
    default: quitsig = sig;
    }
}

void oncrash(int sig) {
    giveback();
    raise(sig); // the handler was reset: the default action follows
}

constexpr int handled[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};

void handlers() {
    struct sigaction sa = {};
    sa.sa_handler = onsignal;
    sigemptyset(&sa.sa_mask);
    for (int s : handled) sigaction(s, &sa, nullptr);
    sa.sa_handler = oncrash;
    sa.sa_flags = SA_RESETHAND;
    for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) sigaction(s, &sa, nullptr);
    // The handled signals are taken only while waiting for a key, so that a
    // flag can never be set between its test and the wait.
    sigset_t block;
    sigemptyset(&block);
    for (int s : handled) sigaddset(&block, s);
    sigprocmask(SIG_BLOCK, &block, &waitmask);
    for (int s : handled) sigdelset(&waitmask, s);
}

// Reads the terminal's size; any change of it, or of whether the screen
// fits, asks for the terminal to be cleared and drawn again.
void measure() {
    winsize ws = {};
    if (ioctl(1, TIOCGWINSZ, &ws) < 0 || ws.ws_col == 0) ws.ws_col = cols, ws.ws_row = rows;
    bool fits = ws.ws_col >= cols && ws.ws_row >= rows;
    if (small == fits || ws.ws_col != width || ws.ws_row != height) fresh = true;
    small = !fits;
    width = shown.width = ws.ws_col, height = ws.ws_row;
}

// Brings the terminal up to date with the model, in one write: the screen,
// or on a terminal too small for it, a notice with the size it needs.
void present() {
    if (gone || (small && !fresh)) return;
    size_t n = 0;
    if (fresh) {
        // Clear the whole terminal once, also the cells outside the screen.
        n = size_t(sprintf(out, "\x1b[0m\x1b[H\x1b[2J"));
        if (small)
            n += size_t(sprintf(out + n, "This terminal is %d x %d; ipn needs %d x %d.", width,
                                height, cols, rows));
        termforget(shown);
        fresh = false;
    }
    if (!small) n += render(shown, scr, out + n);
    put(out, n);
}

[[noreturn]] void quit(int sig) {
    giveback();
    // Ctrl-C ends with status 130 as a plain exit, so that the shell goes on
    // with the commands after ours; the other signals end us as by default.
    if (sig == SIGINT) _exit(130);
    signal(sig, SIG_DFL);
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, sig);
    sigprocmask(SIG_UNBLOCK, &s, nullptr);
    raise(sig);
    _exit(128 + sig);
}

void suspend() {
    giveback();
    signal(SIGTSTP, SIG_DFL);
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &s, nullptr);
    raise(SIGTSTP); // stops here until the shell resumes us
    sigprocmask(SIG_BLOCK, &s, nullptr);
    handlers();
    resumed = 1;
}

// Acts on the signals that came in while waiting.
void signals() {
    if (quitsig) quit(quitsig);
    if (stopped) stopped = 0, suspend();
    if (resumed) {
        resumed = 0;
        rawmode();
        fresh = true;
        measure();
    }
    if (resized) resized = 0, measure();
}

// Waits until the keyboard has bytes, or ms milliseconds (-1: no limit).
// Returns false when it timed out. Ends the program when the keyboard is gone.
bool await(int ms) {
    for (;;) {
        signals();
        present();
        pollfd p = {kbd, POLLIN, 0};
        timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
        int r = ppoll(&p, 1, ms < 0 ? nullptr : &ts, &waitmask);
        if (r < 0 && errno == EINTR) continue;
        if (r == 0) return false;
        ssize_t n;
        do n = read(kbd, in + iend, sizeof in - iend);
        while (n < 0 && errno == EINTR);
        if (n <= 0) exit(0); // the terminal has gone: as at end of input
        iend += size_t(n);
        return true;
    }
}

// Is k the terminal's key for the control function c (VINTR, VQUIT, VSUSP)?
bool special(int k, int c) { return saved.c_cc[c] != _POSIX_VDISABLE && k == saved.c_cc[c]; }

// The next key press, waiting for it.
int key() {
    if (ipos == iend) ipos = iend = 0;
    for (;;) {
        if (ipos < iend) {
            size_t used;
            int k = keyparse(in + ipos, iend - ipos, &used, false);
            // The rest of an escape sequence arrives at once, or never.
            if (k < 0 && (iend == sizeof in || !await(30)))
                k = keyparse(in + ipos, iend - ipos, &used, true);
            if (k >= 0) {
                ipos += used;
                if (special(k, VINTR)) quit(SIGINT);
                if (special(k, VQUIT)) quit(SIGQUIT);
                if (special(k, VSUSP)) {
                    suspend();
                    continue;
                }
                return k;
            }
            continue;
        }
        if (iend == sizeof in) ipos = iend = 0;
        await(-1);
    }
}

int termkey() {
    present();
    return key();
}

// The line editor: echoes through the model at the cursor in the current
// colours; Backspace, Ctrl-U, Enter, Ctrl-D on an empty line.
char *typeline(char *s, int n, lineinfo *info) {
    int at[256][2]; // where each character was echoed, to take it back
    int len = 0;
    auto back = [&] {
        len--;
        gotoxy(at[len][0], at[len][1]);
        putch(' ');
        gotoxy(at[len][0], at[len][1]);
    };
    for (;;) {
        int k = key(); // presents the echo before it waits
        if (k == '\r' || k == '\n') break;
        if (k == 0x7f || k == '\b') {
            if (len > 0) back();
        } else if (k == 0x15) {
            while (len > 0) back();
        } else if (k == 0x04) {
            if (len == 0) return nullptr;
        } else if (k == keyseq || (k < 32 && k != '\t')) {
            // other keys and control characters have no meaning here
        } else if (len >= n - 1 || len >= int(sizeof at / sizeof at[0])) {
            put("\a", 1);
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

char *termline(char *s, int n, lineinfo *info) {
    return typed ? typeline(s, n, info) : fileline(s, n, info);
}

void termclose() {
    if (kbd < 0) return;
    present();
    giveback();
    kbd = -1;
}

} // namespace

const display term = {termkey, termline, termclose};

bool termopen() {
    if (!isatty(1)) return false;
    typed = isatty(0);
    kbd = typed ? 0 : open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (kbd < 0 || tcgetattr(kbd, &saved) < 0) {
        if (kbd > 0) close(kbd);
        kbd = -1;
        return false;
    }
    handlers();
    rawmode();
    measure();
    inwait = present;
    return true;
}
