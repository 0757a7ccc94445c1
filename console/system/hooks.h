// The moments at which the lower layers call up into whoever runs the
// process. They are set once, in one call, when the program picks its
// display or its handout; until then none is called.
#pragma once

struct process_hooks {
    // Just before a read of a file descriptor that may block: the plain
    // display and the handouts send their pending output there.
    void (*before_blocking_read)() = nullptr;
    // Waits until a read of fd would not block, before every read of a file
    // descriptor; nullptr waits with wait_readable. The terminal display
    // puts its own wait here, which keeps the screen up to date and watches
    // the signals and the keyboard meanwhile.
    void (*await_input)(int fd) = nullptr;
    // The terminal has been given back to its modes, also when a signal
    // ends the program: main writes the messages it held back.
    void (*after_give_back)() = nullptr;
};

// The hooks from now on.
void set_process_hooks(const process_hooks &h);

// The hooks set.
const process_hooks &hooks();
