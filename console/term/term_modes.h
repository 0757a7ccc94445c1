// The terminal's modes and the signals that concern it: raw mode taken and
// given back, the handlers that only set flags, and the ways out (a signal
// that ends the program, Ctrl-Z) that give the terminal back first.
#pragma once

#include <csignal>
#include <cstddef>

// Signals caught and not yet acted on; the handlers only set these.
extern volatile sig_atomic_t quit_signal; // a signal that ends the program, or 0
extern volatile sig_atomic_t resized;     // the terminal's size may have changed
extern volatile sig_atomic_t stop_asked;  // Ctrl-Z from outside
extern volatile sig_atomic_t resumed;     // the process was continued

// A caught signal waits to be acted on.
bool signal_caught();

// The signal mask to wait with. The caught signals are blocked at all other
// times, so that a flag can never be set between its test and the wait.
const sigset_t *signal_wait_mask();

// Lets in the caught signals that came while they were blocked, so that their
// flags are set now. The wait calls it first: a wait whose descriptor is
// ready at once would not let them in.
void take_pending_signals();

// Takes the terminal: saves the modes of the keyboard kbd, installs the
// handlers and puts the keyboard in raw mode; kbd and the output descriptor
// out become non-blocking (see raw_mode). Returns false, changing nothing,
// when kbd is no terminal.
bool take_terminal(int kbd, int out);

// Puts the keyboard in raw mode and makes kbd and out non-blocking, as after
// the process was continued. A descriptor that was blocking gets its flags
// back with the modes.
void raw_mode();

// Gives the terminal back as it was found, the cursor on a fresh line below
// the screen. The bytes that say so wait a fraction of a second at most for a
// terminal that does not read. Async-signal-safe.
void give_back_terminal();

// Gives the terminal back for good, at the end of the program.
void release_terminal();

// The descriptors of the terminal taken, kept here and nowhere else: the
// keyboard and the output, both -1 when the terminal is not taken (yet, or
// any more).
int keyboard_fd();
int output_fd();

// The terminal can no longer be written: giving it back sets its modes only.
void output_lost();

// Is key the terminal's key for the control function (VINTR, VQUIT, VSUSP)?
bool is_control_key(int key, int function);

// Ends the program by sig's default action, the terminal given back first:
// the shell sees the signal, and shows 130 for Ctrl-C's.
[[noreturn]] void quit_by_signal(int sig);

// The same for the terminal's key for sig (Ctrl-C, Ctrl-\), which raw mode
// turns into a byte: sig goes to the whole foreground job, as the terminal
// sends it for any program, so that a pipeline ends with us.
[[noreturn]] void quit_by_key(int sig);

// Stops the process as Ctrl-Z would, the terminal given back first and taken
// again when the shell continues it. by_key: Ctrl-Z was typed, and the whole
// foreground job stops, as quit_by_key ends it.
void suspend_process(bool by_key);
