// Whole-program timings on a pseudo-terminal: the start-up time from exec
// to the first frame shown, against `true`; and the time from writing a key
// to the last byte of the update it causes. An update is complete when the
// terminal, played on the small terminal of the tests, shows the frame that
// the same key press makes in this process.
#include "console/term/encoder.h"
#include "frames.h"
#include "tests/support/pty.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using clk = std::chrono::steady_clock;

double us(clk::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The terminal shows the frame: every glyph and background, and the cursor.
bool shows(const vt &term, const screen &s) {
    if (term.x != s.x - 1 || term.y != s.y - 1) return false;
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < cols; x++) {
            const cell &m = s.c[y][x];
            const vt_cell &v = term.c[y][x];
            if (v.ch != glyph(m.ch) || v.bg != sgr_background(m.bg)) return false;
        }
    return true;
}

struct pty {
    int master = -1;
    pid_t pid = -1;
    vt term{80, 25};
    pty() { pid = pty_spawn(&master); }
    ~pty() {
        if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
        close(master);
    }
    // Reads until the terminal shows the frame; returns when the byte that
    // completed it was read. Ends the benchmark if the program stops first.
    clk::time_point until(const screen &frame) {
        char b[65536];
        for (;;) {
            ssize_t n = read(master, b, sizeof b);
            clk::time_point at = clk::now();
            if (n <= 0) {
                fprintf(stderr, "latency: the program ended before showing a frame\n");
                exit(1);
            }
            term.feed(std::string(b, size_t(n)));
            if (shows(term, frame)) return at;
        }
    }
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

} // namespace

int main() {
    const char *expr = "a+b*c^d^e-f/g%h";
    // The frame before the first key, then the frame after each key: the
    // expression typed, Enter, a key for each action and for the summary.
    std::vector<screen> frames = frames_of(expr);

    std::vector<double> start, truth;
    for (int i = 0; i < 50; i++) {
        auto t0 = clk::now();
        {
            pty p;
            start.push_back(us(p.until(frames[0]) - t0));
        }
        t0 = clk::now();
        pid_t pid = fork();
        if (pid == 0) {
            execl("/bin/true", "true", (char *)nullptr);
            _exit(127);
        }
        waitpid(pid, nullptr, 0);
        truth.push_back(us(clk::now() - t0));
    }
    double s = percentile(start, 0.5), t = percentile(truth, 0.5);
    printf("start-up to the first frame: median %.0f us; true: median %.0f us; ratio %.1f\n", s, t,
           s / t);

    pty p;
    p.until(frames[0]);
    std::string keys =
        std::string(expr) + "\r" + std::string(frames.size() - 2 - strlen(expr), ' ');
    std::vector<double> lag;
    while (lag.size() < 1000) {
        for (size_t k = 0; k < keys.size(); k++) {
            auto t0 = clk::now();
            if (write(p.master, &keys[k], 1) != 1) return 1;
            lag.push_back(us(p.until(frames[k + 1]) - t0));
        }
    }
    printf("key press to screen over %zu presses: median %.0f us, 99th percentile %.0f us\n",
           lag.size(), percentile(lag, 0.5), percentile(lag, 0.99));
    return 0;
}
