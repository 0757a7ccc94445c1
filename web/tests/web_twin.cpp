// The program with the web display over a page made of standard input and
// output, for checking the page in the browser against the model: the same
// app, engine, teaching panel and display as the web edition's main, with the
// page's functions below.
//
// Usage: web_twin [--practice [--set NAME] [--results CSV --student NAME]]
// [FILE] < KEYS; --practice for practice, where each action is predicted
// before it is shown, and the set's summary waits for a key at the end of
// input, as on the page: the set named NAME, and with --results each
// exercise a row of the results file CSV, as the command line's --results
// writes it, for the student named. Lines come from FILE,
// or are typed with the keys of KEYS, which are also the keys pressed:
// decimal key codes as the page gives them, separated by white space, -2 to
// -5 for the arrows up, down, right and left, -1 for any other key that
// sends no byte of its own. At every wait it writes "wait key" or "wait
// line", then the 25 rows of the screen model, each 80 cells as hex: two
// digits each of byte, text colour and background, then "panel " and the
// panel as the display last handed it over, as one line of JSON (its
// version, table, keys, input_title, input, mark_at, mark_width, step_title,
// step, offers_evaluation and tree), or "panel null" before it has been. At the end of input it
// writes "end" and the final screen and panel; when KEYS runs out it stops.
#include "app/app.h"
#include "app/results.h"
#include "app/teach.h"
#include "console/model/display.h"
#include "console/model/panel.h"
#include "console/model/screen.h"
#include "console/web/web_display.h"
#include "console/web/web_page.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string lines_file;           // the bytes of FILE
bool have_lines = false;          // FILE was given
cell shown[rows][cols];           // the rows as the display handed them over
std::string shown_panel = "null"; // the panel as it handed it over, as JSON

// Appends s to out as a JSON string. The panel's text is printable ASCII.
void add_string(std::string &out, const char *s) {
    out += '"';
    for (; *s; s++) {
        if (*s == '"' || *s == '\\') out += '\\';
        out += *s;
    }
    out += '"';
}

// Appends n lines of text to out as a JSON array.
template <std::size_t width> void add_lines(std::string &out, const char (*lines)[width], int n) {
    out += '[';
    for (int i = 0; i < n; i++) {
        if (i) out += ',';
        add_string(out, lines[i]);
    }
    out += ']';
}

// Appends the name of a member of a JSON object, its comma first unless it
// is the first.
void add_name(std::string &out, const char *name) {
    if (out.size() > 1) out += ',';
    add_string(out, name);
    out += ':';
}

void dump(const char *what) {
    std::printf("%s\n", what);
    for (auto &row : shown) {
        for (const cell &c : row) std::printf("%02x%02x%02x", c.ch, c.fg, c.bg);
        std::printf("\n");
    }
    std::printf("panel %s\n", shown_panel.c_str());
}

} // namespace

const unsigned char *page_lines(size_t *size) {
    *size = lines_file.size();
    return have_lines ? reinterpret_cast<const unsigned char *>(lines_file.data()) : nullptr;
}

void page_line_begins() {}

void page_line_read(const char *, size_t) {}

void page_row(int y, const cell *cells, const char *) {
    for (int x = 0; x < cols; x++) shown[y][x] = cells[x];
}

// Keeps the panel, as JSON, for the dumps that follow.
void page_panel(const panel_text &p) {
    std::string &out = shown_panel;
    out.clear();
    out += '{';
    add_name(out, "version");
    out += std::to_string(p.version);
    add_name(out, "table");
    add_lines(out, p.table, p.table_rows);
    add_name(out, "keys");
    add_lines(out, p.keys, p.key_rows);
    add_name(out, "input_title");
    add_string(out, p.input_title);
    add_name(out, "input");
    add_string(out, p.input);
    add_name(out, "mark_at");
    out += std::to_string(p.mark_at);
    add_name(out, "mark_width");
    out += std::to_string(p.mark_width);
    add_name(out, "step_title");
    add_string(out, p.step_title);
    add_name(out, "step");
    add_string(out, p.step);
    add_name(out, "offers_evaluation");
    out += p.offers_evaluation ? "true" : "false";
    add_name(out, "tree");
    add_string(out, p.tree);
    out += '}';
}

void page_cursor(int, int) {}

// None: the twin waits for every key, so that it writes the screen at each.
int page_keys_ready(int *, int) { return 0; }

int page_key(page_wait_kind kind) {
    dump(kind == page_wait_key ? "wait key" : "wait line");
    int k;
    if (std::scanf("%d", &k) != 1) {
        std::fflush(stdout);
        std::exit(0);
    }
    return k;
}

void page_bell() {}

void page_end() { dump("end"); }

// Whether argv[1] is the option named, with a value when value is given:
// then takes it, and both from argv.
bool take_option(int &argc, char **&argv, const char *name, const char **value = nullptr) {
    if (argc < 2 || std::string(argv[1]) != name || (value && argc < 3)) return false;
    if (value) *value = argv[2], argc--, argv++;
    argc--, argv++;
    return true;
}

int main(int argc, char **argv) {
    bool practice = take_option(argc, argv, "--practice");
    const char *set = nullptr, *results = nullptr, *student = "";
    while (take_option(argc, argv, "--set", &set) ||
           take_option(argc, argv, "--results", &results) ||
           take_option(argc, argv, "--student", &student)) {}
    if (results && !open_results(results, student, nullptr)) return 1;
    if (argc > 1) {
        std::ifstream f(argv[1], std::ios::binary);
        if (!f) {
            std::fprintf(stderr, "web_twin: cannot open %s\n", argv[1]);
            return 1;
        }
        lines_file.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        have_lines = true;
    }
    screen_init();
    use_expression_line_rules();
    web_open();
    teach_open(panel_keys::page, {.practice = practice});
    active_display = &web_display;
    int status = ipn({.practice = practice, .set = set, .summary_at_end = practice});
    teach_ended();
    active_display->close();
    return status;
}
