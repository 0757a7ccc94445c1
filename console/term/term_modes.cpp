#include "term_modes.h"

#include <cerrno>
#include <initializer_list>
#include <termios.h>
#include <unistd.h>

volatile sig_atomic_t quit_signal = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t stop_asked = 0;
volatile sig_atomic_t resumed = 0;
sigset_t wait_mask;

namespace {

int keyboard = -1;          // the terminal whose modes were taken
termios saved_modes;        // its modes before we took it
bool terminal_gone = false; // a write failed: write nothing more

const char restore[] = "\x1b[0m\x1b[?25h\x1b[25;1H\r\n";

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

constexpr int handled[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};

void install_handlers() {
    struct sigaction sa = {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    for (int s : handled) sigaction(s, &sa, nullptr);
    sa.sa_handler = on_crash;
    sa.sa_flags = SA_RESETHAND;
    for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) sigaction(s, &sa, nullptr);
    sigset_t block;
    sigemptyset(&block);
    for (int s : handled) sigaddset(&block, s);
    sigprocmask(SIG_BLOCK, &block, &wait_mask);
    for (int s : handled) sigdelset(&wait_mask, s);
}

} // namespace

void term_write(const char *p, size_t n) {
    while (n > 0 && !terminal_gone) {
        ssize_t w = write(1, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0)
            terminal_gone = true;
        else
            p += w, n -= size_t(w);
    }
}

void raw_mode() {
    termios t = saved_modes;
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~OPOST;
    // The keys that would send signals arrive as bytes and are acted on by
    // the key wait, so that they work even without a controlling terminal.
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
    t.c_cflag &= ~(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(keyboard, TCSANOW, &t);
}

bool take_terminal(int kbd) {
    if (tcgetattr(kbd, &saved_modes) < 0) return false;
    keyboard = kbd;
    install_handlers();
    raw_mode();
    return true;
}

void give_back_terminal() {
    if (keyboard < 0) return;
    term_write(restore, sizeof restore - 1);
    tcsetattr(keyboard, TCSANOW, &saved_modes);
}

void release_terminal() {
    give_back_terminal();
    keyboard = -1;
}

bool is_control_key(int key, int function) {
    return saved_modes.c_cc[function] != _POSIX_VDISABLE && key == saved_modes.c_cc[function];
}

void quit_by_signal(int sig) {
    give_back_terminal();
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

void suspend_process() {
    give_back_terminal();
    signal(SIGTSTP, SIG_DFL);
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &s, nullptr);
    raise(SIGTSTP); // stops here until the shell continues us
    sigprocmask(SIG_BLOCK, &s, nullptr);
    install_handlers();
    resumed = 1;
}
