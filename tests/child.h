// What every test that runs the built program as a child process needs.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

// In a forked child: becomes the program, or ends with status 127.
[[noreturn]] inline void execipn() {
    execl(IPN_PATH, "ipn", (char *)nullptr);
    _exit(127);
}

// The exit status of an ended child, or 128 + the signal that ended it.
inline int statusof(int st) { return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st); }
