// Runs the built program on a pseudo-terminal of its own and plays what it
// writes on the small terminal of vt.h.
#pragma once

#include "tests/support/vt.h"

#include <chrono>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>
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
    std::vector<std::string> args; // the program's arguments
    unsigned short width = 80, height = 25;
    // Runs in the child just before it becomes the program, its standard
    // descriptors in place: limits, descriptors taken, signals ignored.
    std::function<void()> in_child;
};

// Starts the program on a new pseudo-terminal and sets *master to the
// terminal's other side, and *before to the terminal's modes before the
// program could change them. The caller ends the program and waits for it.
pid_t pty_spawn(int *master, const pty_setup &setup = {}, termios *before = nullptr);

// The program on a pseudo-terminal, with what it has shown; ended and
// waited for at the end if it still runs.
struct pty_program {
    int master = -1;
    int slave = -1; // the terminal's side, opened when a test needs it
    pid_t pid = -1;
    termios before{};
    std::string out; // every byte the program wrote
    vt screen{80, 25};
    rusage usage{};

    explicit pty_program(bool ctty = true);
    explicit pty_program(const pty_setup &setup);
    ~pty_program();
    pty_program(const pty_program &) = delete;
    pty_program &operator=(const pty_program &) = delete;

    void send(const std::string &keys);

    // Reads what the program writes, waiting up to ms milliseconds for it.
    void drain(int ms);

    // Reads what the program writes until pred holds; false after ms milliseconds.
    template <class pred> bool until(pred p, int ms = 10000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!p()) {
            if (std::chrono::steady_clock::now() > end) return false;
            drain(20);
        }
        return true;
    }
    bool row_is(int y, const std::string &text, int ms = 10000);

    // Waits for the program to end and keeps its resource usage. Returns the
    // exit status, or 128 + the signal that ended it; -1 if it did not end.
    int finish(int ms = 10000);

    // CPU time the ended program used, in seconds.
    double cpu() const;

    // The terminal's modes are those it had before the program started.
    bool modes_kept();

    // The terminal's own side, for what only it can tell or do.
    int terminal();
    // The bytes sent that the program has not read yet.
    int unread();
    // Stops the terminal taking the program's output, as a terminal that does
    // not read, or lets it take it again.
    void hold_output(bool hold);
    // Gives the terminal a new size; the program gets SIGWINCH.
    void resize(unsigned short w, unsigned short h);
};
