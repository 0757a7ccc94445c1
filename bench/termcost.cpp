// Bytes the terminal display sends per key press, for a fixed set of
// expressions typed and converted key by key, beside ncurses drawing the
// same frames on a pseudo-terminal; and where the bytes of both go.
#include "console/model/screen.h"
#include "console/term/encoder.h"
#include "frames.h"
#include "ncurses_replay.h"

#include <chrono>
#include <cstdio>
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

} // namespace

int main() {
    const char *set[] = {
        "(a+b)*c",
        "a+b*c^d^e-f/g%h",
        "a*(b+c)/d%e",
        "((a+b)*(c-d))^e^f",
        "a+b)",
        "((a+b)*(c-d)+(e*f-g)/(h%i))^j^k-l*(m+n)/o%p+q*(r-s)^t^u-(v+w)*x/y+z-1*2+3/4%5",
        "a*(b+c*(d-e/(f+g)))^h-(i%j+k*(l-m))/n+o^(p-q)^r*s+(t-u*v)%w-x/(y+z)+0*1-2^3*4",
    };
    printf("bytes per key press, ipn's terminal display against ncurses on the same frames\n");
    printf("%-22s %5s %9s %9s %6s   %s\n", "expression", "keys", "ipn", "ncurses", "ratio",
           "keys that scroll the trace: count, ipn, ncurses");
    tally ipn_all, nc_all;
    double worst = 0;
    static char out[rendermax];
    std::vector<std::vector<screen>> all_frames;
    for (const char *e : set) {
        std::vector<key_kind> kinds;
        all_frames.push_back(frames_of(e, &kinds));
        const std::vector<screen> &frames = all_frames.back();
        std::vector<std::string> theirs = ncurses_updates(frames);
        term_state shown;
        forget_terminal(shown);
        shown.width = cols, shown.lines = rows;
        render(shown, frames[0], nullptr, 0, out); // the first full draw is not a key press
        tally ipn, nc;
        for (size_t i = 1; i < frames.size(); i++) {
            press p = press_of(kinds[i - 1], frames[i - 1], frames[i]);
            ipn.add(std::string(out, render(shown, frames[i], nullptr, 0, out)), p);
            nc.add(theirs[i - 1], p);
        }
        double ratio = double(ipn.bytes) / double(nc.bytes);
        if (ratio > worst) worst = ratio;
        std::string name = e;
        if (name.size() > 22) name = name.substr(0, 19) + "...";
        printf("%-22s %5ld %9.1f %9.1f %6.2f   %5ld %6.1f %6.1f\n", name.c_str(), ipn.keys,
               per_key(ipn.bytes, ipn.keys), per_key(nc.bytes, nc.keys), ratio, ipn.scroll_keys,
               per_key(ipn.scroll_bytes, ipn.scroll_keys),
               per_key(nc.scroll_bytes, nc.scroll_keys));
        ipn_all.add(ipn), nc_all.add(nc);
    }
    double ratio = double(ipn_all.bytes) / double(nc_all.bytes);
    printf("%-22s %5ld %9.1f %9.1f %6.2f   %5ld %6.1f %6.1f\n", "the set", ipn_all.keys,
           per_key(ipn_all.bytes, ipn_all.keys), per_key(nc_all.bytes, nc_all.keys), ratio,
           ipn_all.scroll_keys, per_key(ipn_all.scroll_bytes, ipn_all.scroll_keys),
           per_key(nc_all.scroll_bytes, nc_all.scroll_keys));
    printf("bytes over the set: ipn %ld, ncurses %ld\n", ipn_all.bytes, nc_all.bytes);
    printf("target: every expression at most 0.8 of ncurses (worst %.2f): %s\n", worst,
           worst <= 0.8 ? "met" : "missed");
    printf("target: the set at most 0.6 of ncurses (%.2f): %s\n", ratio,
           ratio <= 0.6 ? "met" : "missed");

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
    printf("%-28s %6s %9s %9s %6s\n", "key press", "count", "ipn", "ncurses", "ratio");
    for (int p = 0; p < presses; p++)
        printf("%-28s %6ld %9.1f %9.1f %6.2f\n", press_name[p], ipn_all.press_keys[p],
               per_key(ipn_all.press_bytes[p], ipn_all.press_keys[p]),
               per_key(nc_all.press_bytes[p], nc_all.press_keys[p]),
               double(ipn_all.press_bytes[p]) / double(nc_all.press_bytes[p]));

    printf("\nwhere the bytes go over the set, by kind, bytes per key press\n");
    printf("%-18s %9s %9s\n", "kind", "ipn", "ncurses");
    for (int k = 0; k < kinds; k++)
        printf("%-18s %9.1f %9.1f\n", kind_name[k], per_key(ipn_all.of_kind[k], ipn_all.keys),
               per_key(nc_all.of_kind[k], nc_all.keys));
    return 0;
}
