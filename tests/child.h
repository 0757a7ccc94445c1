// What every test that runs the built program as a child process needs.
#pragma once

#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// In a forked child: becomes the program with the arguments given, or ends
// with status 127.
[[noreturn]] inline void execipn(const std::vector<std::string> &args = {}) {
    std::vector<char *> argv = {const_cast<char *>("ipn")};
    for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(IPN_PATH, argv.data());
    _exit(127);
}

// The exit status of an ended child, or 128 + the signal that ended it.
inline int statusof(int st) { return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st); }
