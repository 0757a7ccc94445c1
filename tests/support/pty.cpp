/*
 * Runs the program on one side of a new pseudo-terminal while the test holds the other, the
 * master. Keys are written to the master, and drain puts what comes back both in out and on the
 * small terminal. until drains between its checks, so row_is and finish keep reading while they
 * wait and the program is not stuck on a full terminal. finish stores the usage that cpu reads and
 * clears pid, which tells the destructor that no child is left.
 */
#include "tests/support/pty.h"

#include "tests/support/program.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

pid_t pty_spawn(int *master, const pty_setup &setup, termios *before) {
    *master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(*master);
    unlockpt(*master);
    winsize ws = {setup.height, setup.width, 0, 0};
    // The size is set and the modes are saved before the fork, so the program finds the size in
    // place and cannot have changed the modes yet.
    ioctl(*master, TIOCSWINSZ, &ws);
    if (before) tcgetattr(*master, before);
    const char *slave = ptsname(*master);
    pid_t pid = fork();
    if (pid == 0) {
        // Only a session leader without a controlling terminal can take one, so this must come
        // before TIOCSCTTY.
        setsid();
        int s = open(slave, O_RDWR | (setup.ctty ? 0 : O_NOCTTY));
        if (setup.ctty) ioctl(s, TIOCSCTTY, 0);
        if (setup.non_blocking) fcntl(s, F_SETFL, fcntl(s, F_GETFL) | O_NONBLOCK);
        rlimit core = {0, 0};
        setrlimit(RLIMIT_CORE, &core);
        int err = setup.error ? open(setup.error, O_WRONLY | O_CREAT | O_TRUNC, 0600)
                              : open("/dev/null", O_WRONLY);
        int out = setup.output_read_only ? open(slave, O_RDONLY | O_NOCTTY) : s;
        int in = setup.input           ? open(setup.input, O_RDONLY)
                 : setup.input_fd >= 0 ? setup.input_fd
                                       : s;
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (setup.input_closed) close(0);
        // By default s, out and in are the same descriptor; closing it again merely fails.
        for (int fd : {s, out, in, err, *master})
            if (fd > 2) close(fd);
        // putenv keeps the pointer, not a copy, so the strings of setup must last until the
        // program is started.
        for (const std::string &e : setup.env) putenv(const_cast<char *>(e.c_str()));
        if (setup.in_child) setup.in_child();
        exec_program(setup.args);
    }
    return pid;
}

pty_program::pty_program(bool ctty) {
    pty_setup setup;
    setup.ctty = ctty;
    pid = pty_spawn(&master, setup, &before);
}

pty_program::pty_program(const pty_setup &setup) { pid = pty_spawn(&master, setup, &before); }

pty_program::~pty_program() {
    // pid is -1 after finish, and kill with -1 would signal every process the caller may reach.
    if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
}

void pty_program::send(const std::string &keys) {
    for (size_t at = 0; at < keys.size();) {
        ssize_t w = write(master, keys.data() + at, keys.size() - at);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            perror("write");
            return;
        }
        at += size_t(w);
    }
}

void pty_program::drain(int ms) {
    pollfd f = {master, POLLIN, 0};
    if (poll(&f, 1, ms) <= 0) return;
    char b[65536];
    ssize_t n = read(master, b, sizeof b);
    if (n <= 0) {
        // poll returns at once on a terminal that was hung up, so without this sleep until would
        // spin at full speed until its time ran out.
        std::this_thread::sleep_for(std::chrono::milliseconds(ms)); // the terminal was hung up
        return;
    }
    out.append(b, size_t(n));
    screen.feed(std::string(b, size_t(n)));
}

bool pty_program::row_is(int y, const std::string &text, int ms) {
    return until([&] { return screen.row(y) == text; }, ms);
}

int pty_program::finish(int ms) {
    int st = 0;
    bool done = until([&] { return wait4(pid, &st, WNOHANG, &usage) == pid; }, ms);
    if (!done) return -1;
    pid = -1;
    // Picks up what the program wrote between the last drain and its end, as far as one read takes
    // it.
    drain(0);
    return status_of(st);
}

double pty_program::cpu() const {
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool pty_program::modes_kept() {
    termios now{};
    tcgetattr(master, &now);
    return now.c_iflag == before.c_iflag && now.c_oflag == before.c_oflag &&
           now.c_lflag == before.c_lflag && now.c_cflag == before.c_cflag &&
           std::equal(std::begin(now.c_cc), std::end(now.c_cc), std::begin(before.c_cc));
}

int pty_program::terminal() {
    // Opened once and kept for the destructor to close. O_NOCTTY keeps the terminal from becoming
    // the test's own controlling terminal.
    if (slave < 0) slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    return slave;
}

int pty_program::unread() {
    int n = 0;
    ioctl(terminal(), FIONREAD, &n);
    return n;
}

void pty_program::hold_output(bool hold) { tcflow(terminal(), hold ? TCOOFF : TCOON); }

void pty_program::resize(unsigned short w, unsigned short h) {
    // winsize takes the rows before the columns.
    winsize ws = {h, w, 0, 0};
    ioctl(master, TIOCSWINSZ, &ws);
}
