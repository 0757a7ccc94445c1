// Whole-program timings on a pseudo-terminal: the start-up time from exec
// to the first frame written, against `true`; and the time from writing a
// key to the last byte of the update it causes.
#include "pty.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using clk = std::chrono::steady_clock;

double us(clk::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct pty {
    int master = -1;
    pid_t pid = -1;
    pty() { pid = ptyspawn(&master); }
    ~pty() {
        if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
        close(master);
    }
    // Reads until the output read so far ends with `end`; returns it.
    std::string until(const std::string &end) {
        std::string got;
        char b[65536];
        while (got.size() < end.size() ||
               got.compare(got.size() - end.size(), end.size(), end) != 0) {
            ssize_t n = read(master, b, sizeof b);
            if (n <= 0) break;
            got.append(b, size_t(n));
        }
        return got;
    }
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

} // namespace

int main() {
    const std::string shown = "\x1b[?25h"; // every update ends by showing the cursor

    std::vector<double> start, truth;
    for (int i = 0; i < 50; i++) {
        auto t0 = clk::now();
        {
            pty p;
            p.until(shown);
            start.push_back(us(clk::now() - t0));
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
    p.until(shown);
    std::vector<double> lag;
    const std::string expr = "a+b*c^d^e-f/g%h";
    while (lag.size() < 1000) {
        // Type the expression, press Enter, then a key for each of the 22
        // actions and one at the prompt.
        std::string keys = expr + "\r" + std::string(23, ' ');
        for (char k : keys) {
            auto t0 = clk::now();
            if (write(p.master, &k, 1) != 1) return 1;
            p.until(shown);
            lag.push_back(us(clk::now() - t0));
        }
    }
    printf("key press to screen over %zu presses: median %.0f us, 99th percentile %.0f us\n",
           lag.size(), percentile(lag, 0.5), percentile(lag, 0.99));
    return 0;
}
