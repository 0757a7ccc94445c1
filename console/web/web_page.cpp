// The page's side of the web display in the browser: each function calls the
// page object the program was started with (Module.page, web/page.js).
#include "console/web/web_page.h"

#include <emscripten.h>

static_assert(sizeof(cell) == 3, "the page reads each row as 80 cells of 3 bytes");

namespace {

// Copies the page's exercise file into memory of the program; 0 when lines
// are typed.
EM_JS(const unsigned char *, js_lines, (size_t * size), {
    const bytes = Module['page'].lines();
    if (!bytes) return 0;
    const at = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, at);
    HEAPU32[size >> 2] = bytes.length;
    return at;
});

EM_JS(void, js_line_begins, (), { Module['page'].line_begins(); });

EM_JS(void, js_line_read, (const char *s, size_t n), { Module['page'].line_read(HEAPU8, s, n); });

EM_JS(void, js_row, (int y, const void *cells, const char *text),
      { Module['page'].row(y, HEAPU8, cells, text); });

// Hands the page the panel's text as strings: each line of the table and of
// the keys, rows of line_max bytes each, and the other parts, every text
// ending at its NUL.
// clang-format off
EM_JS(void, js_panel,
      (double version, const char *table, int table_rows, const char *keys, int key_rows,
       int line_max, const char *input_title, const char *input, int mark_at, int mark_width,
       const char *step_title, const char *step, int offers_evaluation, const char *tree), {
    const text = at => {
        let end = at;
        while (HEAPU8[end]) end++;
        return String.fromCharCode.apply(null, HEAPU8.subarray(at, end));
    };
    const lines = (at, n) => Array.from({length: n}, (_, i) => text(at + i * line_max));
    Module['page'].panel({
        version, table: lines(table, table_rows), keys: lines(keys, key_rows),
        input_title: text(input_title), input: text(input), mark_at, mark_width,
        step_title: text(step_title), step: text(step), offers_evaluation: !!offers_evaluation,
        tree: text(tree)
    });
});
// clang-format on

EM_JS(void, js_cursor, (int x, int y), { Module['page'].cursor(x, y); });

EM_JS(int, js_keys_ready, (int *keys, int max),
      { return Module['page'].keys_ready(HEAP32, keys >> 2, max); });

// The program sleeps here until the page resolves the key; the rest of the
// program does not know that it was suspended.
EM_ASYNC_JS(int, js_key, (int kind), { return await Module['page'].key(kind); });

EM_JS(void, js_bell, (), { Module['page'].bell(); });

EM_JS(void, js_end, (), { Module['page'].end(); });

} // namespace

const unsigned char *page_lines(size_t *size) { return js_lines(size); }

void page_line_begins() { js_line_begins(); }

void page_line_read(const char *s, size_t n) { js_line_read(s, n); }

void page_row(int y, const cell *cells, const char *text) { js_row(y, cells, text); }

void page_panel(const panel_text &p) {
    js_panel(double(p.version), p.table[0], p.table_rows, p.keys[0], p.key_rows, panel_line_max,
             p.input_title, p.input, p.mark_at, p.mark_width, p.step_title, p.step,
             p.offers_evaluation, p.tree);
}

void page_cursor(int x, int y) { js_cursor(x, y); }

int page_keys_ready(int *keys, int max) { return js_keys_ready(keys, max); }

int page_key(page_wait_kind kind) { return js_key(kind); }

void page_bell() { js_bell(); }

void page_end() { js_end(); }
