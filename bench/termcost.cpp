// Bytes the terminal display sends per key press, for a fixed set of
// expressions typed and converted key by key, beside ncurses drawing the
// same frames on a pseudo-terminal and beside the floor (the cells that
// change to a visible glyph, which no update can send in fewer bytes); and
// where the bytes of both go.
//
//   termcost [--show N]   with --show, every update of expression N (from 1)
//                         as text, ESC as ^[, other control bytes as \ddd
#include "console/model/screen.h"
#include "console/term/encoder.h"
#include "frames.h"
#include "ncurses_replay.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The kinds of bytes an update is made of.
enum kind { text, colours, motion, erase, row_moves, cursor_shown, other, kinds };
const char *const kind_name[kinds] = {"text",      "colours",          "cursor motion", "erase",
                                      "row moves", "cursor hide/show", "other"};

// The key presses by what they bring.
enum press { typed, trace_line, trace_scroll, other_wait, prompt_back, presses };
const char *const press_name[presses] = {"a character typed", "a trace line, no scroll",
                                         "a trace line that scrolls", "Enter, the summary, others",
                                         "back to the prompt"};

struct tally {
    long keys = 0, bytes = 0;
    long scroll_keys = 0, scroll_bytes = 0; // the key presses that scroll the trace
    long of_kind[kinds] = {};
    long press_keys[presses] = {}, press_bytes[presses] = {};

    void add(const std::string &update, press p) {
        keys++, bytes += long(update.size());
        if (p == trace_scroll) scroll_keys++, scroll_bytes += long(update.size());
        press_keys[p]++, press_bytes[p] += long(update.size());
        count_kinds(update);
    }
    void add(const tally &t) {
        keys += t.keys, bytes += t.bytes;
        scroll_keys += t.scroll_keys, scroll_bytes += t.scroll_bytes;
        for (int k = 0; k < kinds; k++) of_kind[k] += t.of_kind[k];
        for (int p = 0; p < presses; p++)
            press_keys[p] += t.press_keys[p], press_bytes[p] += t.press_bytes[p];
    }
    // The floor's count of a key press, which stands in for its bytes.
    void add(long cells, press p) {
        keys++, bytes += cells;
        if (p == trace_scroll) scroll_keys++, scroll_bytes += cells;
        press_keys[p]++, press_bytes[p] += cells;
    }

    // Sorts the bytes of an update by what they do.
    void count_kinds(const std::string &u) {
        for (size_t i = 0; i < u.size(); i++) {
            unsigned char b = (unsigned char)u[i];
            if (b != 0x1b) {
                of_kind[b >= 32 && b < 127                    ? text
                        : b == '\r' || b == '\n' || b == '\b' ? motion
                                                              : other]++;
                continue;
            }
            size_t j = i + 1;
            if (j < u.size() && u[j] == '[') {
                j++;
                bool private_mode = j < u.size() && u[j] == '?';
                while (j < u.size() && (unsigned char)u[j] >= 0x20 && (unsigned char)u[j] <= 0x3f)
                    j++;
                char f = j < u.size() ? u[j] : 0;
                kind k = private_mode ? (f == 'l' || f == 'h' ? cursor_shown : other)
                         : f == 'm'   ? colours
                         : std::string("HGdABCDf").find(f) != std::string::npos ? motion
                         : f == 'K' || f == 'X' || f == 'J'                     ? erase
                         : std::string("rSTLM").find(f) != std::string::npos    ? row_moves
                                                                                : other;
                of_kind[k] += long(j - i + 1);
            } else {
                j++; // a two or three byte escape, such as a character set choice
                if (j < u.size() && u[j - 1] == '(') j++;
                of_kind[other] += long(j - i);
                j--;
            }
            i = j;
        }
    }
};

// The frame scrolls the trace: its first trace row is a lower one of the
// frame before, moved up whole.
bool trace_scrolled(const screen &before, const screen &now) {
    if (now.row_version[6] & blank_row_version) return false;
    for (int y = 7; y <= 22; y++)
        if (now.row_version[6] == before.row_version[y]) return true;
    return false;
}

// What the key press that made frame `now` brought.
press press_of(key_kind k, const screen &before, const screen &now) {
    if (k == key_kind::typed) return typed;
    if (k == key_kind::prompt_back) return prompt_back;
    if (trace_scrolled(before, now)) return trace_scroll;
    // A trace line alone changes one row of the trace window.
    int changed = 0, in_trace = 0;
    for (int y = 0; y < rows; y++)
        if (before.row_version[y] != now.row_version[y]) changed++, in_trace += y >= 6 && y <= 22;
    return changed == 1 && in_trace == 1 ? trace_line : other_wait;
}

double per_key(long bytes, long keys) { return keys ? double(bytes) / double(keys) : 0; }
double ratio(long a, long b) { return b ? double(a) / double(b) : 0; }

// The floor of a key press: the cells that change to a visible glyph, each of
// which takes a byte at least.
long floor_cells(const screen &before, const screen &now) {
    long n = 0;
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < cols; x++)
            n += glyph(now.c[y][x].ch) != ' ' && !look_alike(before.c[y][x], now.c[y][x]);
    return n;
}

// An update as text: ESC as ^[, other control bytes as \ddd.
void show_update(size_t i, const std::string &u) {
    printf("%4zu %4zu: ", i, u.size());
    for (unsigned char c : u)
        if (c == 0x1b)
            printf("^[");
        else if (c < 32 || c > 126)
            printf("\\%03o", c);
        else
            putchar(c);
    putchar('\n');
}

} // namespace

int main(int argc, char **argv) {
    int show = argc == 3 && strcmp(argv[1], "--show") == 0 ? atoi(argv[2]) : 0;
    if (argc > 1 && show <= 0) {
        fprintf(stderr, "usage: termcost [--show N]\n");
        return 2;
    }
    const char *set[] = {
        "(a+b)*c",
        "a+b*c^d^e-f/g%h",
        "a*(b+c)/d%e",
        "((a+b)*(c-d))^e^f",
        "a+b)",
        "((a+b)*(c-d)+(e*f-g)/(h%i))^j^k-l*(m+n)/o%p+q*(r-s)^t^u-(v+w)*x/y+z-1*2+3/4%5",
        "a*(b+c*(d-e/(f+g)))^h-(i%j+k*(l-m))/n+o^(p-q)^r*s+(t-u*v)%w-x/(y+z)+0*1-2^3*4",
    };
    constexpr size_t long_from = 5; // the long expressions, past column 80 in the trace
    printf("bytes per key press, ipn's terminal display against ncurses on the same frames\n"
           "on 80 x 25, and the floor: the cells per key press that change to a visible glyph\n");
    printf("%-22s %5s %7s %7s %7s %6s %6s   %s\n", "expression", "keys", "ipn", "ncurses", "floor",
           "/nc", "/floor", "keys that scroll the trace: count, ipn, ncurses, floor");
    tally ipn_all, nc_all, floor_all;
    double worst = 0, worst_long = 0;
    static char out[rendermax];
    std::vector<std::vector<screen>> all_frames;
    auto print_row = [](const char *name, const tally &ipn, const tally &nc, const tally &fl) {
        printf("%-22s %5ld %7.1f %7.1f %7.1f %6.2f %6.2f   %5ld %6.1f %6.1f %6.1f\n", name,
               ipn.keys, per_key(ipn.bytes, ipn.keys), per_key(nc.bytes, nc.keys),
               per_key(fl.bytes, fl.keys), ratio(ipn.bytes, nc.bytes), ratio(ipn.bytes, fl.bytes),
               ipn.scroll_keys, per_key(ipn.scroll_bytes, ipn.scroll_keys),
               per_key(nc.scroll_bytes, nc.scroll_keys), per_key(fl.scroll_bytes, fl.scroll_keys));
    };
    for (size_t e = 0; e < sizeof set / sizeof set[0]; e++) {
        std::vector<key_kind> kinds;
        all_frames.push_back(frames_of(set[e], &kinds));
        const std::vector<screen> &frames = all_frames.back();
        std::vector<std::string> theirs = ncurses_updates(frames);
        term_state shown;
        forget_terminal(shown);
        shown.width = cols, shown.lines = rows;
        render(shown, frames[0], nullptr, 0, out); // the first full draw is not a key press
        tally ipn, nc, fl;
        for (size_t i = 1; i < frames.size(); i++) {
            press p = press_of(kinds[i - 1], frames[i - 1], frames[i]);
            std::string u(out, render(shown, frames[i], nullptr, 0, out));
            if (show == int(e) + 1) show_update(i, u);
            ipn.add(u, p);
            nc.add(theirs[i - 1], p);
            fl.add(floor_cells(frames[i - 1], frames[i]), p);
        }
        double r = ratio(ipn.bytes, nc.bytes);
        worst = r > worst ? r : worst;
        if (e >= long_from) worst_long = r > worst_long ? r : worst_long;
        std::string name = set[e];
        if (name.size() > 22) name = name.substr(0, 19) + "...";
        print_row(name.c_str(), ipn, nc, fl);
        ipn_all.add(ipn), nc_all.add(nc), floor_all.add(fl);
    }
    print_row("the set", ipn_all, nc_all, floor_all);
    double r = ratio(ipn_all.bytes, nc_all.bytes);
    printf("bytes over the set: ipn %ld, ncurses %ld, floor %ld\n", ipn_all.bytes, nc_all.bytes,
           floor_all.bytes);
    printf("target: every expression at most 0.8 of ncurses (worst %.2f): %s\n", worst,
           worst <= 0.8 ? "met" : "missed");
    printf("target: the long expressions at most 0.5 of ncurses (worst %.2f): %s\n", worst_long,
           worst_long <= 0.5 ? "met" : "missed");
    printf("target: the set at most 0.40 of ncurses (%.2f): %s\n", r, r <= 0.40 ? "met" : "missed");

    // The time the encoder takes, moves weighed against drawing included.
    long renders = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (int round = 0; round < 20; round++)
        for (const std::vector<screen> &frames : all_frames) {
            term_state shown;
            forget_terminal(shown);
            shown.width = cols, shown.lines = rows;
            for (const screen &f : frames) render(shown, f, nullptr, 0, out), renders++;
        }
    double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    printf("encoding: %.1f us per key press, mean over %ld\n", us / double(renders), renders);

    printf("\nwhere the bytes go over the set, by key press: count, bytes per key press\n");
    printf("%-28s %6s %7s %7s %7s %6s %6s\n", "key press", "count", "ipn", "ncurses", "floor",
           "/nc", "/floor");
    for (int p = 0; p < presses; p++)
        printf("%-28s %6ld %7.1f %7.1f %7.1f %6.2f %6.2f\n", press_name[p], ipn_all.press_keys[p],
               per_key(ipn_all.press_bytes[p], ipn_all.press_keys[p]),
               per_key(nc_all.press_bytes[p], nc_all.press_keys[p]),
               per_key(floor_all.press_bytes[p], floor_all.press_keys[p]),
               ratio(ipn_all.press_bytes[p], nc_all.press_bytes[p]),
               ratio(ipn_all.press_bytes[p], floor_all.press_bytes[p]));

    printf("\nwhere the bytes go over the set, by kind, bytes per key press (the floor is all "
           "text)\n");
    printf("%-18s %9s %9s %9s\n", "kind", "ipn", "ncurses", "floor");
    for (int k = 0; k < kinds; k++)
        printf("%-18s %9.1f %9.1f %9.1f\n", kind_name[k], per_key(ipn_all.of_kind[k], ipn_all.keys),
               per_key(nc_all.of_kind[k], nc_all.keys),
               k == text ? per_key(floor_all.bytes, floor_all.keys) : 0.0);
    printf("%-18s %9.1f %9.1f %9.1f\n", "all", per_key(ipn_all.bytes, ipn_all.keys),
           per_key(nc_all.bytes, nc_all.keys), per_key(floor_all.bytes, floor_all.keys));
    return 0;
}
