#include "console/term/term_modes.h"

#include "console/system/hooks.h"
#include "console/system/io.h"
#include "console/term/term_display.h"

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

volatile sig_atomic_t quit_signal = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t stop_asked = 0;
volatile sig_atomic_t resumed = 0;

namespace {

// The terminal taken, what it was like before, and the signals caught for it.
struct taken_terminal {
    int keyboard = -1;        // the terminal whose modes were taken; -1 when none is
    int output = -1;          // where the screen is written; -1 as well
    termios saved_modes;      // the keyboard's modes before we took it
    bool output_gone = false; // a write failed: write nothing more
    int keyboard_flags = -1;  // the keyboard's file status flags, when we made it non-blocking
    int output_flags = -1;    // the same for the output

    sigset_t caught;      // the signals whose handler sets a flag
    int caught_list[160]; // the same as a list (real-time signals reach 126 on some systems)
    int caught_count = 0;
    bool handlers_in = false; // the handlers are installed
    sigset_t wait_mask;       // the mask to wait with: the caught signals let in

    // The stack the crash handlers run on: a fault may be a stack overflow,
    // which leaves no room on the program's own stack to give the terminal
    // back.
    alignas(16) char crash_stack[64 * 1024];
};

taken_terminal tty;

// The whole terminal as the scroll region, the terminal's own colours, the
// cursor shown on a fresh line below the screen, and whatever stood below it
// (the row of the step's sentence) erased.
const char restore[] = "\x1b[r\x1b[0m\x1b[?25h\x1b[25;1H\r\n\x1b[J";
constexpr int restore_wait_ms = 300;

void on_signal(int sig) {
    switch (sig) {
    case SIGWINCH: resized = 1; break;
    case SIGTSTP: stop_asked = 1; break;
    case SIGCONT: resumed = 1; break;
    default: quit_signal = sig;
    }
}

void on_crash(int sig) {
    give_back_terminal();
    raise(sig); // the handler was reset: the default action follows
}

// The signals whose default action ends the program: caught, so that the
// terminal is given back before they end it, unless they were ignored when
// the program started (as under nohup).
constexpr int ending[] = {
    SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,
    SIGALRM,   SIGPIPE, SIGXCPU, SIGXFSZ, SIGPROF, SIGVTALRM,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

// The signals a fault of the program itself may raise, which cannot wait
// for the next wait: their handler gives the terminal back at once.
constexpr int crashing[] = {
    SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS,
#ifdef SIGEMT
    SIGEMT,
#endif
};

// Catches sig with on_signal unless it is ignored; adds it to the caught.
void catch_signal(int sig, bool keep_ignored) {
    struct sigaction was = {};
    if (sigaction(sig, nullptr, &was) < 0) return;
    if (keep_ignored && was.sa_handler == SIG_IGN) return;
    struct sigaction sa = {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    if (tty.caught_count == int(sizeof tty.caught_list / sizeof tty.caught_list[0])) return;
    if (sigaction(sig, &sa, nullptr) < 0) return;
    sigaddset(&tty.caught, sig);
    tty.caught_list[tty.caught_count++] = sig;
}

void install_handlers() {
    if (tty.handlers_in) return;
    tty.handlers_in = true;
    sigemptyset(&tty.caught);
    for (int s : ending) catch_signal(s, true);
#ifdef SIGRTMIN
    for (int s = SIGRTMIN; s <= SIGRTMAX; s++) catch_signal(s, true);
#endif
    catch_signal(SIGWINCH, false);
    catch_signal(SIGCONT, false);
    // Ignored at start, Ctrl-Z has nothing to come back to: it stays ignored.
    catch_signal(SIGTSTP, true);
    stack_t alternate = {};
    alternate.ss_sp = tty.crash_stack;
    alternate.ss_size = sizeof tty.crash_stack;
    bool on_stack = sigaltstack(&alternate, nullptr) == 0;
    struct sigaction sa = {};
    sa.sa_handler = on_crash;
    sa.sa_flags = SA_RESETHAND | (on_stack ? SA_ONSTACK : 0);
    sigemptyset(&sa.sa_mask);
    for (int s : crashing) sigaction(s, &sa, nullptr);
    sigprocmask(SIG_BLOCK, &tty.caught, &tty.wait_mask);
    for (int i = 0; i < tty.caught_count; i++) sigdelset(&tty.wait_mask, tty.caught_list[i]);
}

// Makes fd non-blocking; *saved gets its flags from before when it was
// blocking, for giving them back.
void make_non_blocking(int fd, int *saved) {
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_NONBLOCK)) return;
    if (fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0) *saved = flags;
}

void give_back_flags(int fd, int *saved) {
    if (*saved >= 0) fcntl(fd, F_SETFL, *saved);
    *saved = -1;
}

// Waits for room until the deadline at context; false once it has passed.
bool room_before(int fd, void *context) {
    int left = ms_until(*static_cast<const deadline *>(context));
    return left > 0 && wait_writable(fd, left);
}

// Writes the restore sequence, waiting at most restore_wait_ms in all for
// a terminal that does not read: the program must end even then. A terminal
// that reads at all, however slowly, soon has room for these few bytes. A
// terminal that is gone gets nothing.
void write_restore() {
    deadline end = after_ms(restore_wait_ms);
    write_all(tty.output, restore, sizeof restore - 1, room_before, &end);
}

} // namespace

bool signal_caught() { return quit_signal || resized || stop_asked || resumed; }

void take_pending_signals() {
    sigset_t blocked;
    sigprocmask(SIG_SETMASK, &tty.wait_mask, &blocked);
    sigprocmask(SIG_SETMASK, &blocked, nullptr);
}

void raw_mode() {
    termios t = tty.saved_modes;
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~OPOST;
    // The keys that would send signals arrive as bytes and are acted on by
    // the key wait, so that they work even without a controlling terminal.
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
    t.c_cflag &= ~(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(tty.keyboard, TCSANOW, &t);
    // No read or write may block: the program waits only where the signals
    // and the keyboard are watched.
    make_non_blocking(tty.keyboard, &tty.keyboard_flags);
    make_non_blocking(tty.output, &tty.output_flags);
}

bool take_terminal(int kbd, int out) {
    if (tcgetattr(kbd, &tty.saved_modes) < 0) return false;
    tty.keyboard = kbd, tty.output = out;
    install_handlers();
    raw_mode();
    return true;
}

void give_back_terminal() {
    if (tty.keyboard < 0) return;
    int saved_errno = errno;
    if (!tty.output_gone) write_restore();
    tcsetattr(tty.keyboard, TCSANOW, &tty.saved_modes);
    give_back_flags(tty.keyboard, &tty.keyboard_flags);
    give_back_flags(tty.output, &tty.output_flags);
    if (hooks().after_give_back) hooks().after_give_back();
    errno = saved_errno;
}

void release_terminal() {
    give_back_terminal();
    tty.keyboard = tty.output = -1;
}

int keyboard_fd() { return tty.keyboard; }

int output_fd() { return tty.output; }

const sigset_t *signal_wait_mask() { return &tty.wait_mask; }

void output_lost() { tty.output_gone = true; }

bool is_control_key(int key, int function) {
    return tty.saved_modes.c_cc[function] != _POSIX_VDISABLE &&
           key == tty.saved_modes.c_cc[function];
}

namespace {

// Sends sig, its default action restored and let in, to the program alone or
// with whole_job to the terminal's foreground job as well, when the program
// is in it: what the terminal sends for a key typed without raw mode, so that
// the other programs of a pipeline act on it too.
void send_default(int sig, bool whole_job) {
    signal(sig, SIG_DFL);
    // Sent while still blocked, so that it reaches the others before it
    // acts on us; it acts as it is let in.
    if (whole_job && tty.keyboard >= 0 && tcgetpgrp(tty.keyboard) == getpgrp())
        kill(0, sig);
    else
        raise(sig);
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, sig);
    sigprocmask(SIG_UNBLOCK, &s, nullptr);
}

[[noreturn]] void end_by(int sig, bool whole_job) {
    give_back_terminal();
    // The signal's own default action ends us, so that the shell sees what
    // ended us (a shell stops a list of commands whose program Ctrl-C ended)
    // and shows 128 + its number, 130 for Ctrl-C.
    send_default(sig, whole_job);
    _exit(128 + sig);
}

} // namespace

void quit_by_signal(int sig) { end_by(sig, false); }

void quit_by_key(int sig) { end_by(sig, true); }

void suspend_process(bool by_key) {
    if (sigismember(&tty.caught, SIGTSTP) != 1) return; // ignored from the start
    give_back_terminal();
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTSTP);
    send_default(SIGTSTP, by_key); // stops here until the shell continues us
    sigprocmask(SIG_BLOCK, &s, nullptr);
    struct sigaction sa = {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTSTP, &sa, nullptr);
    resumed = 1;
}
