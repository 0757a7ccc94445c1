// The terminal's modes, its output and the signals that concern it: raw
// mode taken and given back, the handlers that only set flags, and the
// ways out (a quitting signal, Ctrl-Z) that give the terminal back first.
#pragma once

#include <csignal>
#include <cstddef>

// Signals caught and not yet acted on; the handlers only set these.
extern volatile sig_atomic_t quit_signal; // a signal that ends the program, or 0
extern volatile sig_atomic_t resized;     // the terminal's size may have changed
extern volatile sig_atomic_t stop_asked;  // Ctrl-Z from outside
extern volatile sig_atomic_t resumed;     // the process was continued

// The signal mask to wait with: the handled signals are blocked at all other
// times, so that a flag can never be set between its test and the wait.
extern sigset_t wait_mask;

// Takes the keyboard kbd: saves its modes, installs the handlers and puts it
// in raw mode. Returns false, changing nothing, when kbd is no terminal.
bool take_terminal(int kbd);

// Puts the keyboard in raw mode again, as after the process was continued.
void raw_mode();

// Gives the terminal back as it was found, the cursor on a fresh line below
// the screen. Async-signal-safe.
void give_back_terminal();

// Gives the terminal back for good, at the end of the program.
void release_terminal();

// Writes all of p[0 .. n) to the terminal; after a failed write the terminal
// counts as gone and nothing more is written. Async-signal-safe.
void term_write(const char *p, size_t n);

// Is key the terminal's key for the control function (VINTR, VQUIT, VSUSP)?
bool is_control_key(int key, int function);

// Ends the program as sig would, the terminal given back first. Ctrl-C ends
// with status 130.
[[noreturn]] void quit_by_signal(int sig);

// Stops the process as Ctrl-Z would, the terminal given back first and taken
// again when the shell continues it.
void suspend_process();
