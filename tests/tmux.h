// A detached tmux session of a given size, for driving the program through
// a real terminal emulator.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

// Runs a shell command and returns what it printed.
inline std::string sh(const std::string &cmd) {
    std::string out;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char b[4096];
    size_t n;
    while ((n = fread(b, 1, sizeof b, p)) > 0) out.append(b, n);
    pclose(p);
    return out;
}

inline std::string quote(const std::string &s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct tmux {
    std::string name;
    std::string dir; // a scratch folder for the test's files

    tmux(int w, int h) {
        static int count = 0;
        name = "ipn-test-" + std::to_string(getpid()) + "-" + std::to_string(count++);
        char d[] = "/tmp/ipn-tmux-XXXXXX";
        dir = mkdtemp(d);
        sh("tmux -L " + name + " -f /dev/null new-session -d -x " + std::to_string(w) + " -y " +
           std::to_string(h) +
           " 'env -i PATH=/usr/bin:/bin TERM=xterm-256color PS1=sh\\> bash --norc --noprofile'"
           " \\; set-option -g status off \\; resize-window -x " +
           std::to_string(w) + " -y " + std::to_string(h));
    }
    ~tmux() {
        sh("tmux -L " + name + " kill-server 2>/dev/null");
        sh("rm -rf " + quote(dir));
    }

    std::string cmd(const std::string &args) {
        return sh("tmux -L " + name + " " + args + " 2>&1");
    }
    std::string size() { return cmd("display-message -p '#{pane_width}x#{pane_height}'"); }
    void type(const std::string &text) { cmd("send-keys -l " + quote(text)); }
    void key(const std::string &k) { cmd("send-keys " + k); }
    void resize(int w, int h) {
        cmd("resize-window -x " + std::to_string(w) + " -y " + std::to_string(h));
    }
    std::string screen() { return cmd("capture-pane -p"); }
    // Row y (1-based) with the escape sequences of its colours.
    std::string colours(int y) {
        return cmd("capture-pane -p -e -S " + std::to_string(y - 1) + " -E " +
                   std::to_string(y - 1));
    }

    // Row y (1-based) as it looks: each cell's character with its
    // background, and its text colour unless it is a blank, as a string of
    // "char/fg/bg;" per cell up to the last cell that is not a plain blank.
    std::string looks(int y) {
        std::string r, codes = colours(y), cell;
        std::string fg = "-", bg = "-";
        for (size_t i = 0; i < codes.size() && codes[i] != '\n'; i++) {
            if (codes[i] == '\x1b' && i + 1 < codes.size() && codes[i + 1] == '[') {
                size_t end = codes.find_first_not_of("0123456789;", i + 2);
                std::string par = codes.substr(i + 2, end - i - 2);
                for (size_t at = 0; at <= par.size();) {
                    size_t semi = std::min(par.find(';', at), par.size());
                    int p = semi > at ? std::stoi(par.substr(at, semi - at)) : 0;
                    if (p == 0) fg = bg = "-";
                    if (p == 39) fg = "-";
                    if (p == 49) bg = "-";
                    if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) fg = std::to_string(p);
                    if (p >= 40 && p <= 47) bg = std::to_string(p);
                    at = semi + 1;
                }
                i = end;
                continue;
            }
            r.append(1, codes[i]).append("/").append(codes[i] == ' ' ? "-" : fg);
            r.append("/").append(bg).append(";");
        }
        while (r.size() >= 6 && r.compare(r.size() - 6, 6, " /-/-;") == 0) r.resize(r.size() - 6);
        return r;
    }

    // Row y (1-based) of the pane, trailing blanks removed.
    std::string row(int y) {
        std::string s = screen();
        size_t at = 0;
        for (int i = 1; i < y && at != std::string::npos; i++) {
            at = s.find('\n', at);
            if (at != std::string::npos) at++;
        }
        if (at == std::string::npos || at >= s.size()) return "";
        std::string r = s.substr(at, s.find('\n', at) - at);
        return r.erase(r.find_last_not_of(' ') + 1);
    }

    // Polls until pred holds for the pane's text; false after 10 seconds.
    bool until(const std::function<bool(const std::string &)> &pred) {
        for (int i = 0; i < 1000; i++) {
            if (pred(screen())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    bool shows(const std::string &text) {
        return until([&](const std::string &s) { return s.find(text) != std::string::npos; });
    }
    bool rowis(int y, const std::string &text) {
        return until([&](const std::string &) { return row(y) == text; });
    }

    // Starts the program from the pane's shell, saving the terminal's modes
    // before and after and printing its exit status when it ends. The shell
    // does the after part before its next prompt: it would not go on with
    // the commands after one that Ctrl-C ended, as it ends any program.
    void start(const std::string &args = "") {
        type("PROMPT_COMMAND='echo rc=$?; stty -g > " + dir +
             "/after; unset PROMPT_COMMAND'; stty -g > " + dir + "/before; " + IPN_PATH + args);
        key("Enter");
    }
    bool modeskept() {
        return sh("cmp -s " + dir + "/before " + dir + "/after && echo same") == "same\n";
    }
};
