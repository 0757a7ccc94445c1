// Runs the built program on a pseudo-terminal of its own and plays what it
// writes on the small terminal of vt.h.
#pragma once

#include "child.h"
#include "vt.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

// Starts the program on a new pseudo-terminal of 80 x 25 and sets *master to
// the terminal's other side. ctty: the terminal becomes the program's
// controlling terminal, so that it gets SIGHUP when the terminal goes and
// Ctrl-C as a signal. input: a file for standard input instead of the terminal.
// modes: set to the terminal's modes before the program can change them.
inline pid_t ptyspawn(int *master, bool ctty = true, const char *input = nullptr,
                      termios *modes = nullptr) {
    *master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(*master);
    unlockpt(*master);
    winsize ws = {25, 80, 0, 0};
    ioctl(*master, TIOCSWINSZ, &ws);
    if (modes) tcgetattr(*master, modes);
    const char *slave = ptsname(*master);
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        int s = open(slave, O_RDWR | (ctty ? 0 : O_NOCTTY));
        if (ctty) ioctl(s, TIOCSCTTY, 0);
        rlimit core = {0, 0};
        setrlimit(RLIMIT_CORE, &core);
        dup2(input ? open(input, O_RDONLY) : s, 0);
        dup2(s, 1);
        dup2(open("/dev/null", O_WRONLY), 2);
        close(*master);
        execipn();
    }
    return pid;
}

struct ptyrun {
    int master = -1;
    pid_t pid = -1;
    termios before{};
    std::string out; // every byte the program wrote
    vt screen{80, 25};
    rusage usage{};

    explicit ptyrun(bool ctty = true, const char *input = nullptr) {
        pid = ptyspawn(&master, ctty, input, &before);
    }
    ~ptyrun() {
        if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
        if (master >= 0) close(master);
    }

    void send(const std::string &keys) {
        if (write(master, keys.data(), keys.size()) < 0) perror("write");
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
    bool rowis(int y, const std::string &text) {
        return until([&] { return screen.row(y) == text; });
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
};
