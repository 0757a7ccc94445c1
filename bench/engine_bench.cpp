// The engine's cost per expression against its length: compress, syntax and
// opz with its trace, on the screen model with a display that never waits.
#include "app/app.h"
#include "console/model/conio.h"
#include "console/model/display.h"
#include "console/model/screen.h"
#include "engine/engine.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

long printed = 0; // characters of the trace printed: the stack and the tape of each line

const display still = {[](const key_wait &) {
                           printed += long(sp - stack + 1 + p2 - buf);
                           return int(' ');
                       },
                       [](char *, int, line_info *) -> char * { return nullptr; }, [] {},
                       [] { return false; }, [] {}, [] { return false; }};

// A correct expression of n characters (n odd): operands and all six operators.
std::string expression(int n) {
    std::string e(1, 'a');
    while (int(e.size()) < n)
        e += std::string(1, "+-*/%^"[e.size() % 6]) + char('a' + e.size() % 26);
    return e;
}

void run(benchmark::State &state, bool convert) {
    active_display = &still;
    screen_init();
    std::string e = expression(int(state.range(0)));
    fenster();
    printed = 0;
    for (auto _ : state) {
        // The frame's window and colours, without drawing it again.
        window(1, 1, 80, 25);
        textbackground(1);
        textcolor(14);
        memcpy(niz, e.c_str(), e.size() + 1);
        reset_buffers();
        compress();
        int code = syntax();
        if (convert && code == 0) opz({});
        benchmark::DoNotOptimize(code);
    }
    state.counters["chars"] = double(e.size());
    if (convert) {
        // The trace prints each action's whole stack and tape: its share of
        // the cost grows with the square of the length.
        state.counters["printed"] = double(printed) / double(state.iterations());
        state.counters["ns/printed"] = benchmark::Counter(
            double(printed) / double(state.iterations()),
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
    state.counters["ns/char"] =
        benchmark::Counter(double(e.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}

void check(benchmark::State &state) { run(state, false); }
void whole(benchmark::State &state) { run(state, true); }

BENCHMARK(check)->DenseRange(1, 77, 8)->Arg(77);
BENCHMARK(whole)->DenseRange(1, 77, 8)->Arg(77);

} // namespace

BENCHMARK_MAIN();
