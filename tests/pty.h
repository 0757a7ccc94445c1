// Runs the built program on a pseudo-terminal of its own and plays what it
// writes on the small terminal of vt.h.
#pragma once

#include "child.h"
#include "vt.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

// How the program is started on its terminal.
struct pty_setup {
    // The terminal becomes the program's controlling terminal, so that it
    // gets SIGHUP when the terminal goes and Ctrl-C as a signal.
    bool ctty = true;
    const char *input = nullptr;   // a file for standard input instead of the terminal
    int input_fd = -1;             // or this descriptor (a pipe's end) for it
    bool input_closed = false;     // or standard input closed
    bool output_read_only = false; // standard output the terminal opened for reading only
    bool non_blocking = false;     // the terminal's open file left non-blocking
    const char *error = nullptr;   // a file for standard error, else /dev/null
    std::vector<std::string> env;  // NAME=value for the program's environment
    unsigned short width = 80, height = 25;
    std::vector<std::string> args; // the program's arguments
    // Runs in the child just before it becomes the program, its standard
    // descriptors in place: limits, descriptors taken, signals ignored.
    std::function<void()> in_child;
};

// Starts the program on a new pseudo-terminal and sets *master to the
// terminal's other side, and *before to the terminal's modes before the
// program could change them.
inline pid_t ptyspawn(int *master, const pty_setup &setup, termios *before = nullptr) {
    *master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(*master);
    unlockpt(*master);
    winsize ws = {setup.height, setup.width, 0, 0};
    ioctl(*master, TIOCSWINSZ, &ws);
    if (before) tcgetattr(*master, before);
    const char *slave = ptsname(*master);
    pid_t pid = fork();
    if (pid == 0) {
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
        for (int fd : {s, out, in, err, *master})
            if (fd > 2) close(fd);
        for (const std::string &e : setup.env) putenv(const_cast<char *>(e.c_str()));
        if (setup.in_child) setup.in_child();
        execipn(setup.args);
    }
    return pid;
}

// The same with only the choice of a controlling terminal and an input file.
inline pid_t ptyspawn(int *master, bool ctty = true, const char *input = nullptr) {
    pty_setup setup;
    setup.ctty = ctty, setup.input = input;
    return ptyspawn(master, setup);
}

struct ptyrun {
    int master = -1;
    int slave = -1; // the terminal's side, opened when a test needs it
    pid_t pid = -1;
    termios before{};
    std::string out; // every byte the program wrote
    vt screen{80, 25};
    rusage usage{};

    explicit ptyrun(bool ctty = true, const char *input = nullptr) {
        pty_setup setup;
        setup.ctty = ctty, setup.input = input;
        pid = ptyspawn(&master, setup, &before);
    }
    explicit ptyrun(const pty_setup &setup) { pid = ptyspawn(&master, setup, &before); }
    ~ptyrun() {
        if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }

    void send(const std::string &keys) {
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

    // Reads what the program writes, waiting up to ms milliseconds for it.
    void drain(int ms) {
        pollfd f = {master, POLLIN, 0};
        if (poll(&f, 1, ms) <= 0) return;
        char b[65536];
        ssize_t n = read(master, b, sizeof b);
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms)); // the terminal was hung up
            return;
        }
        out.append(b, size_t(n));
        screen.feed(std::string(b, size_t(n)));
    }

    // Reads what the program writes until pred holds; false after ms milliseconds.
    template <class pred> bool until(pred p, int ms = 10000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!p()) {
            if (std::chrono::steady_clock::now() > end) return false;
            drain(20);
        }
        return true;
    }
    bool rowis(int y, const std::string &text, int ms = 10000) {
        return until([&] { return screen.row(y) == text; }, ms);
    }

    // Waits for the program to end and keeps its resource usage. Returns the
    // exit status, or 128 + the signal that ended it; -1 if it did not end.
    int finish(int ms = 10000) {
        int st = 0;
        bool done = until([&] { return wait4(pid, &st, WNOHANG, &usage) == pid; }, ms);
        if (!done) return -1;
        pid = -1;
        drain(0);
        return statusof(st);
    }

    // CPU time the ended program used, in seconds.
    double cpu() const {
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }

    bool modeskept() {
        termios now{};
        tcgetattr(master, &now);
        return now.c_iflag == before.c_iflag && now.c_oflag == before.c_oflag &&
               now.c_lflag == before.c_lflag && now.c_cflag == before.c_cflag &&
               std::equal(std::begin(now.c_cc), std::end(now.c_cc), std::begin(before.c_cc));
    }

    // The terminal's own side, for what only it can tell or do.
    int terminal() {
        if (slave < 0) slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        return slave;
    }
    // The bytes sent that the program has not read yet.
    int unread() {
        int n = 0;
        ioctl(terminal(), FIONREAD, &n);
        return n;
    }
    // Stops the terminal taking the program's output, as a terminal that does
    // not read, or lets it take it again.
    void hold_output(bool hold) { tcflow(terminal(), hold ? TCOOFF : TCOON); }
    // Gives the terminal a new size; the program gets SIGWINCH.
    void resize(unsigned short w, unsigned short h) {
        winsize ws = {h, w, 0, 0};
        ioctl(master, TIOCSWINSZ, &ws);
    }
};
