// A detached tmux session of a given size, for driving the program through
// a real terminal emulator.
#pragma once

#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Runs a shell command, waits for it and returns what it printed.
std::string shell(const std::string &cmd);

// s quoted for the shell.
std::string quote(const std::string &s);

// The rows of a pane's text, each padded with blanks to width.
std::vector<std::string> padded_rows(const std::string &pane, int width);

// The first h rows of a pane's text, trailing blanks removed, each with its
// line end.
std::string first_rows(const std::string &pane, int h);

// A session of its own server, with a shell in its one pane. At the end
// whatever the shell still runs (the program, mostly) is ended and waited
// for before the server is, so that nothing is hung up halfway through its
// exit and nothing is left running.
struct tmux {
    std::string name;
    scratch_folder dir; // for the test's files

    tmux(int w, int h);
    ~tmux();
    tmux(const tmux &) = delete;
    tmux &operator=(const tmux &) = delete;

    // Runs a tmux command on the session and returns what it printed.
    std::string command(const std::string &args);
    std::string size();
    void type(const std::string &text);
    void key(const std::string &k);
    void resize(int w, int h);
    // The pane's text, a line a row.
    std::string screen();
    // Row y (1-based) with the escape sequences of its colours.
    std::string colours(int y);

    // The terminal's scroll region as tmux reports it: its top and bottom
    // rows, 0-based, and a line end.
    std::string scroll_region();

    // Row y (1-based) as it looks: each cell's character with its
    // background, and its text colour unless it is a blank, as a string of
    // "char/fg/bg;" per cell up to the last cell that is not a plain blank.
    std::string looks(int y);
    // Every row of the pane as it looks, from one capture of the pane.
    std::vector<std::string> every_row_looks();

    // Row y (1-based) of the pane, trailing blanks removed.
    std::string row(int y);
    // The rows of the pane, each padded with blanks to width.
    std::vector<std::string> rows(int width);

    // Polls until pred holds for the pane's text; false after 20 seconds.
    bool until(const std::function<bool(const std::string &)> &pred);
    bool shows(const std::string &text);
    bool row_is(int y, const std::string &text);

    // Starts the program from the pane's shell, saving the terminal's modes
    // before and after and printing its exit status when it ends. The shell
    // does the after part before its next prompt: it would not go on with
    // the commands after one that Ctrl-C ended, as it ends any program. The
    // status comes after the modes are saved, so that a test that has seen
    // it finds them.
    void start(const std::string &args = "");
    // The terminal's modes after the program are those from before it.
    bool modes_kept();

    // Waits for the shell's prompt, then starts the program with args as
    // start does.
    ::testing::AssertionResult start_program(const std::string &args = "");
    // Waits for the shell's prompt, saves the terminal's modes and starts
    // the program with args as the shell's last command: stopped by Ctrl-Z,
    // it leaves the shell no command to go on with. The modes after are
    // for the test to save.
    ::testing::AssertionResult start_alone(const std::string &args = "");
    // Waits for the program's prompt, "Enter input string:", then types
    // line and Enter.
    ::testing::AssertionResult enter_line(const std::string &line);
    // The shell prints the program's exit status, and the terminal's modes
    // are again those from before it.
    ::testing::AssertionResult ended_with(int status);
    // Ctrl-C ends the program with status 130, the terminal's modes kept.
    ::testing::AssertionResult quit_by_ctrl_c();
    // Ctrl-D at the prompt ends the program with status 0, the terminal's
    // modes kept.
    ::testing::AssertionResult quit_by_ctrl_d();

    // Ends whatever the pane's shell runs, and waits until it has gone.
    void end_programs();
};
