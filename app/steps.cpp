#include "app/steps.h"

#include "app/line_flow.h"
#include "console/system/hooks.h"
#include "console/input/line_input.h"
#include "console/model/screen.h"
#include "console/system/io.h"
#include "engine/buffers.h"
#include "engine/engine.h"
#include "engine/evaluate.h"
#include "engine/explain.h"
#include "engine/explain_evaluate.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <span>

namespace {

// A part of a line of running text: prose, a code span, or a space left
// blank for the student to write in, named by what goes there.
enum class piece_kind : unsigned char { text, code, blank };
struct piece {
    piece_kind kind;
    const char *s; // the text, already visible; for a blank its name
};

// A column of a table: its heading, which is also the class of its column
// in HTML, and the cell of the rule under the heading row in Markdown,
// which aligns the column and gives it its width there.
struct column {
    const char *name;
    const char *rule;
};

// A cell of a table's row: prose or code, visible text (see visible) of a
// few hundred bytes at most; a cell of nullptr is left blank.
struct table_cell {
    bool code;
    const char *s;
};

// The most columns a table has.
constexpr int table_columns_max = 8;

// The parts a handout is made of, each written in one format. The writer of
// the document's structure below calls only these; text handed to them is
// printable (see visible), and each format escapes what its markup needs.
struct markup {
    // The document's head and its title; kind names the handout.
    void (*begin)(const char *title, const char *kind);
    // The end of the part above the first section.
    void (*header_end)();
    void (*end)();
    void (*section_begin)(const char *role);
    void (*section_end)();
    // A section's heading: text, then code as a code span when there is one.
    void (*heading)(const char *text, const char *code);
    // A paragraph of the pieces p[0 .. n).
    void (*paragraph)(const char *role, const piece *p, int n);
    // The lines lines[0 .. n) as they are, in a fixed-width font.
    void (*block)(const char *const *lines, int n);
    // A table of the columns c[0 .. n), n at most table_columns_max, and
    // its rows, a cell for each column, written straight into the output.
    void (*table_begin)(const column *c, int n);
    void (*table_row)(const table_cell *c, int n);
    void (*table_end)();
};

extern const markup markdown_markup, html_markup;

// The columns of the table of a conversion. The rules set the widths for a
// renderer that takes them from there, as the HTML has them: room to write
// the action and the tape.
const column conversion_columns[] = {
    {"step", "-----:"},
    {"read", ":----:"},
    {"action", ":-------------------------------"},
    {"stack", ":------------------"},
    {"tape", ":-----------------------------------"},
};

// The columns of the table of an evaluation: as wide as the conversion's
// first three, and the rest for the value stack.
const column evaluation_columns[] = {
    {"step", "-----:"},
    {"read", ":----:"},
    {"action", ":-------------------------------"},
    {"value stack", ":------------------------------------------------------"},
};

// One row of the table of a conversion: the step, the symbol read, what
// was done, the stack and the tape after it, each as it is shown.
struct conversion_row {
    char step[8];
    char read[8];
    char action[explain_max];
    char stack[81];
    char tape[81];
};

// The conversion being written: the expression of its heading and its
// rows, kept until the conversion ends.
struct conversion {
    char expression[4 * 80 + 1];
    conversion_row row[most_actions];
    int rows;
};

// The most rows an exercise has that is kept whole on one page: as many as
// the smaller of A4 and Letter holds, by the style's row height, beside the
// heading and the result.
constexpr int rows_kept_whole = 36;

// The document being written, and how far it has come.
struct document {
    void (*sink)(const char *s, size_t n) = nullptr; // where it goes, a piece at a time
    int fd = 1;                                      // for write_to_fd
    handout h;                                       // what it is asked to be
    const markup *m = &markdown_markup;
    char pending[1 << 16]; // written, not yet sent
    size_t pending_size = 0;
    bool write_failed = false; // the output could not be written; nothing more is sent
    bool reader_gone = false;  // the reader closed the pipe
    line_info line_read;       // what the read said of the line being taken
    int exercises = 0;         // numbered so far
    conversion c;              // the conversion being written
};
document doc;

// The sink of a document written to the descriptor doc.fd: a reader gone
// or an output that fails ends the writing for good, the failure reported
// once.
void write_to_fd(const char *s, size_t n) {
    if (doc.write_failed || doc.reader_gone) return;
    write_result r = write_all(doc.fd, s, n);
    if (r.end == write_end::failed && r.error == EPIPE) {
        doc.reader_gone = true;
    } else if (r.end == write_end::failed) {
        report_write_error(r.error);
        doc.write_failed = true;
    }
}

// Hands what is pending to the sink.
void flush_output() {
    if (doc.pending_size > 0) doc.sink(doc.pending, doc.pending_size);
    doc.pending_size = 0;
}

// Room for n bytes at the end of the output (n at most the size of the
// pending buffer), what is pending sent first when they would not fit:
// the caller writes there and says with commit where it stopped.
char *reserve(size_t n) {
    if (sizeof doc.pending - doc.pending_size < n) flush_output();
    return doc.pending + doc.pending_size;
}

void commit(const char *end) { doc.pending_size = size_t(end - doc.pending); }

// Appends the bytes s[0 .. n) to the output.
void put(const char *s, size_t n) {
    while (n > 0) {
        if (doc.pending_size == sizeof doc.pending) flush_output();
        size_t k = sizeof doc.pending - doc.pending_size;
        if (k > n) k = n;
        memcpy(doc.pending + doc.pending_size, s, k);
        doc.pending_size += k;
        s += k;
        n -= k;
    }
}

void put(const char *s) { put(s, strlen(s)); }

// ---- Text made visible -------------------------------------------------

const char hex_digits[] = "0123456789ABCDEF";

// How many characters the byte c takes once visible: itself, \\ for a
// backslash, \xHH for a byte that is not printable ASCII.
int visible_width(unsigned char c) {
    if (c == '\\') return 2;
    return c >= 32 && c <= 126 ? 1 : 4;
}

// The length of the UTF-8 sequence at s (at most n bytes) of a character
// that can be printed, or 0: a control character, a sequence cut short or
// not the shortest form, a surrogate, or past U+10FFFF.
int printable_utf8(const unsigned char *s, size_t n) {
    int len = s[0] >= 0xf0 ? 4 : s[0] >= 0xe0 ? 3 : 2;
    if (s[0] < 0xc2 || s[0] > 0xf4 || size_t(len) > n) return 0;
    for (int i = 1; i < len; i++)
        if ((s[i] & 0xc0) != 0x80) return 0;
    if (s[0] == 0xc2 && s[1] < 0xa0) return 0;  // C1 controls
    if (s[0] == 0xe0 && s[1] < 0xa0) return 0;  // too long a form
    if (s[0] == 0xed && s[1] >= 0xa0) return 0; // surrogates
    if (s[0] == 0xf0 && s[1] < 0x90) return 0;  // too long a form
    if (s[0] == 0xf4 && s[1] >= 0x90) return 0; // past U+10FFFF
    return len;
}

// The bytes s[0 .. n) as printable text into to (size bytes, at least
// 4 n + 1): printable ASCII as it is, a backslash as \\ and any other byte
// as \xHH, so that every byte can be told from the text. With text_ok,
// for the handout's own words such as its title, a backslash stays and a
// printable UTF-8 character is kept whole.
const char *visible(const char *s, size_t n, char *to, size_t size, bool text_ok = false) {
    const unsigned char *u = (const unsigned char *)s;
    // Printable ASCII but the backslash, as nearly every byte is, in one copy.
    size_t k = 0;
    while (k < n && k + 2 <= size && u[k] >= 32 && u[k] <= 126 && u[k] != '\\') k++;
    memcpy(to, s, k);
    for (size_t i = k; i < n;) {
        int len = text_ok && u[i] >= 0x80 ? printable_utf8(u + i, n - i) : 0;
        size_t width = len > 0                   ? size_t(len)
                       : text_ok && u[i] == '\\' ? 1
                                                 : size_t(visible_width(u[i]));
        if (k + width + 1 > size) break;
        if (len > 0 || width == 1) {
            memcpy(to + k, s + i, width);
        } else if (width == 2) {
            memcpy(to + k, "\\\\", 2);
        } else {
            const char hex[] = {'\\', 'x', hex_digits[u[i] >> 4], hex_digits[u[i] & 15]};
            memcpy(to + k, hex, sizeof hex);
        }
        k += width;
        i += len > 0 ? size_t(len) : 1;
    }
    to[k] = 0;
    return to;
}

// The caret line of fault under the expression in niz once visible: each
// byte's column of the caret line repeated as wide as the byte shows.
void visible_caret(syntax_fault fault, char *to, size_t size) {
    char caret[80];
    caret_line(fault, caret, sizeof caret);
    size_t k = 0;
    for (int i = 0; caret[i] && k + 5 <= size; i++)
        for (int w = visible_width((unsigned char)niz[i]); w > 0; w--) to[k++] = caret[i];
    to[k] = 0;
}

// ---- Rows of a table, written straight into the output -------------------

// What a format writes for each byte of a text: the byte itself, or up to
// six others in its place. An entry is 8 bytes, copied whole; n of them
// count.
struct escape {
    char s[7];
    unsigned char n;
};

struct escape_table {
    escape of[256];

    // Each byte as it is but those of `after_backslash`, each written after
    // a backslash, and those of entity, each written as the text that
    // follows it there, up to a blank.
    constexpr escape_table(const char *after_backslash, const char *entity) : of() {
        for (int c = 0; c < 256; c++) of[c] = {{char(c)}, 1};
        for (const char *p = after_backslash; *p; p++) of[(unsigned char)*p] = {{'\\', *p}, 2};
        for (const char *p = entity; *p;) {
            escape &e = of[(unsigned char)*p++];
            e.n = 0;
            while (*p && *p != ' ') e.s[e.n++] = *p++;
            if (*p) p++;
        }
    }
};

// The characters that Markdown escapes in prose that does not start a block.
constexpr const char md_specials[] = "\\`*_[]<|~^$&";

constexpr escape_table md_escapes(md_specials, "");
constexpr escape_table html_escapes("", "&&amp; <&lt; >&gt; \"&quot;");

// Writes s[0 .. n) at p as the table has each byte; returns the end. There
// is room for 8 bytes a byte.
char *escaped(char *p, const char *s, size_t n, const escape_table &t) {
    for (size_t i = 0; i < n; i++) {
        const escape &e = t.of[(unsigned char)s[i]];
        memcpy(p, &e, sizeof e);
        p += e.n;
    }
    return p;
}

// Writes the n bytes of the literal s at p; returns the end.
template <size_t size> char *literal(char *p, const char (&s)[size]) {
    memcpy(p, s, size - 1);
    return p + size - 1;
}

// The longest run of backticks in s, to choose a fence that no run closes.
int longest_backtick_run(const char *s) {
    int longest = 0, run = 0;
    for (; *s; s++) {
        run = *s == '`' ? run + 1 : 0;
        if (run > longest) longest = run;
    }
    return longest;
}

// Writes the Markdown code span of s (n bytes) at p, which has room for
// 3 n + 4 bytes; returns the end. Markdown shows the span as it is; its
// fence is longer than any run of backticks in it, and a span that begins
// or ends with a backtick has a blank inside the fence.
char *md_span(char *p, const char *s, size_t n) {
    size_t fence = 1;
    bool pad = false;
    if (memchr(s, '`', n)) {
        fence = size_t(longest_backtick_run(s)) + 1;
        pad = s[0] == '`' || s[n - 1] == '`';
    }
    memset(p, '`', fence);
    p += fence;
    if (pad) *p++ = ' ';
    memcpy(p, s, n);
    p += n;
    if (pad) *p++ = ' ';
    memset(p, '`', fence);
    return p + fence;
}

// Room for a row of the cells c[0 .. n), their lengths put in len: enough
// for every byte escaped at its widest, and each cell's markup.
char *reserve_row(const table_cell *c, int n, size_t len[table_columns_max]) {
    size_t room = 16;
    for (int i = 0; i < n; i++) {
        len[i] = c[i].s ? strlen(c[i].s) : 0;
        room += 8 * len[i] + 32;
    }
    return reserve(room);
}

// ---- Markdown ----------------------------------------------------------

// Prose for Markdown: every character that could start emphasis, a link, a
// code span, raw markup, a table cell, a superscript or subscript or
// mathematics is escaped; at the start of a block also the characters that
// could start a heading, a list or a quote. With in_quotes, for a value in
// single quotes, a quote is doubled too.
void md_text(const char *s, bool block_start, bool in_quotes = false) {
    const char *digits_end = s;
    while (block_start && *digits_end >= '0' && *digits_end <= '9') digits_end++;
    for (const char *p = s; *p; p++) {
        bool special = strchr(md_specials, *p) != nullptr ||
                       (block_start && p == s && strchr("#+-=>", *p) != nullptr) ||
                       (p == digits_end && p > s && (*p == '.' || *p == ')'));
        if (special) put("\\", 1);
        if (in_quotes && *p == '\'') put("'", 1);
        put(p, 1);
    }
}

void md_fence(int n) {
    for (int i = 0; i < n; i++) put("`", 1);
}

// A code span, which Markdown shows as it is.
void md_code(const char *s) {
    size_t n = strlen(s);
    commit(md_span(reserve(3 * n + 4), s, n));
}

// The title as a metadata block, which renderers with a standalone document
// take for its title; the value is Markdown in single quotes.
void md_begin(const char *title, const char *) {
    put("---\ntitle: '");
    md_text(title, true, true);
    put("'\n---\n\n");
}

void md_nothing() {}
void md_section_begin(const char *) {}

void md_heading(const char *text, const char *code) {
    put("## ");
    md_text(text, false);
    if (code) md_code(code);
    put("\n\n");
}

// The length of the line written for each blank.
int md_blank_length(const char *name) {
    if (strcmp(name, "name") == 0) return 28;
    if (strcmp(name, "date") == 0) return 14;
    if (strcmp(name, "why") == 0) return 56;
    return 32;
}

void md_paragraph(const char *, const piece *pieces, int n) {
    bool start = true;
    for (const piece &p : std::span(pieces, size_t(n))) {
        if (p.kind == piece_kind::text)
            md_text(p.s, start);
        else if (p.kind == piece_kind::code)
            md_code(p.s);
        else
            for (int i = md_blank_length(p.s); i > 0; i--) put("\\_");
        start = false;
    }
    put("\n\n");
}

void md_block(const char *const *lines, int n) {
    int fence = 3;
    for (int i = 0; i < n; i++)
        if (longest_backtick_run(lines[i]) + 1 > fence) fence = longest_backtick_run(lines[i]) + 1;
    md_fence(fence);
    put("\n");
    for (int i = 0; i < n; i++) put(lines[i]), put("\n");
    md_fence(fence);
    put("\n\n");
}

void md_table_begin(const column *c, int n) {
    for (int i = 0; i < n; i++) put("| "), put(c[i].name), put(" ");
    put("|\n");
    for (int i = 0; i < n; i++) put("|"), put(c[i].rule);
    put("|\n");
}

// A row: prose escaped, code as a span, an empty cell as nothing.
void md_table_row(const table_cell *c, int n) {
    size_t len[table_columns_max];
    char *p = reserve_row(c, n, len);
    for (int i = 0; i < n; i++) {
        p = i == 0 ? literal(p, "| ") : literal(p, " | ");
        if (!c[i].s || len[i] == 0) continue;
        p = c[i].code ? md_span(p, c[i].s, len[i]) : escaped(p, c[i].s, len[i], md_escapes);
    }
    commit(literal(p, " |\n"));
}

void md_table_end() { put("\n"); }

const markup markdown_markup = {
    .begin = md_begin,
    .header_end = md_nothing,
    .end = md_nothing,
    .section_begin = md_section_begin,
    .section_end = md_nothing,
    .heading = md_heading,
    .paragraph = md_paragraph,
    .block = md_block,
    .table_begin = md_table_begin,
    .table_row = md_table_row,
    .table_end = md_table_end,
};

// ---- HTML --------------------------------------------------------------

// Text for HTML, in an element or in an attribute's quotes.
void html_text(const char *s) {
    for (const char *p = s; *p; p++) switch (*p) {
        case '&': put("&amp;"); break;
        case '<': put("&lt;"); break;
        case '>': put("&gt;"); break;
        case '"': put("&quot;"); break;
        default: put(p, 1);
        }
}

void html_code(const char *s) {
    put("<code>");
    html_text(s);
    put("</code>");
}

// The style of the page, on screen and printed. An exercise is kept whole
// on one page where it fits (break-inside), and the pages are otherwise
// filled, so that a page holds as many whole exercises as fit; the rows are
// high enough, and the columns wide enough, to write in by hand, the same in
// the key and the worksheet, so that both have the same layout. The paper's
// size is the printer's: A4 and Letter both fit.
const char html_style[] = R"(@page { margin: 14mm 15mm; }
html { color: #000; background: #fff; font: 11pt/1.4 sans-serif; }
body { max-width: 50em; margin: 1.5em auto; padding: 0 1em; }
@media print { body { max-width: none; margin: 0; padding: 0; } }
h1 { font-size: 17pt; margin: 0 0 4pt; }
h2 { font-size: 12pt; margin: 0 0 4pt; break-after: avoid; page-break-after: avoid; }
h2 code { overflow-wrap: anywhere; }
p { margin: 0 0 5pt; }
code, pre { font-family: monospace, monospace; font-size: 10pt; }
p code { white-space: nowrap; }
pre { margin: 0 0 5pt; line-height: 1.3; white-space: pre-wrap; overflow-wrap: anywhere; }
header { margin: 0 0 10pt; }
p.who { font-size: 12pt; min-height: 2.2em; padding-top: 0.5em; font-weight: bold; }
span.write { display: inline-block; height: 1.1em; border-bottom: 0.75pt solid #000; vertical-align: baseline; }
span.write.name { width: 18em; margin-right: 2em; }
span.write.date { width: 9em; }
span.write.result { width: 24em; }
span.write.why { width: calc(100% - 3em); }
span.write.line { display: block; width: 100%; height: 1.4em; }
section { margin: 0 0 14pt; break-inside: avoid; page-break-inside: avoid; }
section.long { break-inside: auto; page-break-inside: auto; }
section.priorities { display: grid; grid-template-columns: max-content 1fr; column-gap: 2em; }
section.priorities h2 { grid-column: 1 / -1; }
table { width: 100%; border-collapse: collapse; table-layout: fixed; margin: 0 0 5pt; font-size: 10pt; }
th, td { border: 0.75pt solid #000; padding: 0 4pt; height: 6mm; text-align: left; vertical-align: middle; overflow-wrap: anywhere; }
th { height: 5mm; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
th:nth-child(1), td:nth-child(1) { text-align: right; }
th:nth-child(2), td:nth-child(2) { text-align: center; }
col.step, col.read { width: 3.4em; }
col.action { width: 33%; }
col.stack { width: 20%; }
p.result { min-height: 1.6em; }
p.why { min-height: 4.3em; }
)";

void html_begin(const char *title, const char *kind) {
    put("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>");
    html_text(title);
    put(" (");
    put(kind);
    put(")</title>\n<style>\n");
    put(html_style);
    put("</style>\n</head>\n<body>\n<header>\n<h1>");
    html_text(title);
    put("</h1>\n");
}

void html_header_end() { put("</header>\n"); }
void html_end() { put("</body>\n</html>\n"); }

void html_section_begin(const char *role) {
    put("<section class=\"");
    put(role);
    put("\">\n");
}

void html_section_end() { put("</section>\n"); }

void html_heading(const char *text, const char *code) {
    put("<h2>");
    html_text(text);
    if (code) html_code(code);
    put("</h2>\n");
}

void html_paragraph(const char *role, const piece *pieces, int n) {
    put("<p class=\"");
    put(role);
    put("\">");
    for (const piece &p : std::span(pieces, size_t(n))) {
        if (p.kind == piece_kind::text) {
            html_text(p.s);
        } else if (p.kind == piece_kind::code) {
            html_code(p.s);
        } else {
            put("<span class=\"write ");
            put(p.s);
            put("\"></span>");
        }
    }
    put("</p>\n");
}

void html_block(const char *const *lines, int n) {
    // A line break right after <pre> would be dropped by the parser: the
    // first line follows at once.
    put("<pre>");
    for (int i = 0; i < n; i++) {
        if (i > 0) put("\n");
        html_text(lines[i]);
    }
    put("</pre>\n");
}

void html_table_begin(const column *c, int n) {
    put("<table>\n<colgroup>");
    // A column's class is its heading, a blank in it as a hyphen.
    for (int i = 0; i < n; i++) {
        put("<col class=\"");
        for (const char *q = c[i].name; *q; q++) put(*q == ' ' ? "-" : q, 1);
        put("\">");
    }
    put("</colgroup>\n<thead><tr>");
    for (int i = 0; i < n; i++) put("<th>"), put(c[i].name), put("</th>");
    put("</tr></thead>\n<tbody>\n");
}

// A row: prose and code escaped, code in its element, an empty cell empty.
void html_table_row(const table_cell *c, int n) {
    size_t len[table_columns_max];
    char *p = literal(reserve_row(c, n, len), "<tr>");
    for (int i = 0; i < n; i++) {
        p = literal(p, "<td>");
        if (c[i].s && c[i].code) p = literal(p, "<code>");
        if (c[i].s) p = escaped(p, c[i].s, len[i], html_escapes);
        if (c[i].s && c[i].code) p = literal(p, "</code>");
        p = literal(p, "</td>");
    }
    commit(literal(p, "</tr>\n"));
}

void html_table_end() { put("</tbody>\n</table>\n"); }

const markup html_markup = {
    .begin = html_begin,
    .header_end = html_header_end,
    .end = html_end,
    .section_begin = html_section_begin,
    .section_end = html_section_end,
    .heading = html_heading,
    .paragraph = html_paragraph,
    .block = html_block,
    .table_begin = html_table_begin,
    .table_row = html_table_row,
    .table_end = html_table_end,
};

// ---- The document's structure, the same in every format ----------------

// A paragraph of the pieces listed.
void paragraph(const char *role, std::initializer_list<piece> pieces) {
    doc.m->paragraph(role, pieces.begin(), int(pieces.size()));
}

bool worksheet() { return doc.h.kind == handout_kind::worksheet; }

// The title, the lines for name and date (the key says what it is in
// their place, so that both have the same layout), what to do, and how the
// exercises can be made again when they were made here.
void header() {
    char title[4 * handout_title_max + 1];
    const char *given = doc.h.title ? doc.h.title : handout_title_default;
    doc.m->begin(visible(given, strlen(given), title, sizeof title, true),
                 worksheet() ? "worksheet" : "answer key");
    if (worksheet())
        paragraph("who", {{piece_kind::text, "Name: "},
                          {piece_kind::blank, "name"},
                          {piece_kind::text, " Date: "},
                          {piece_kind::blank, "date"}});
    else
        paragraph("who", {{piece_kind::text, "Answer key"}});
    const char *task = "For each step write the action, and the stack and the tape after it; "
                       "then the expression in inverse Polish notation. Where the expression "
                       "has an error, mark it under the expression and say why.";
    const char *evaluation = " Then read the result back on a value stack: for each step the "
                             "action and the value stack after it, and the value where every "
                             "operand is a digit.";
    char what[512];
    snprintf(what, sizeof what, "%s%s", task, doc.h.evaluate ? evaluation : "");
    task = what;
    if (doc.h.generated) {
        char command[128];
        snprintf(command, sizeof command, "ipn --exercises %d --seed %llu --length %d-%d",
                 doc.h.count, (unsigned long long)doc.h.seed, doc.h.lengths.min, doc.h.lengths.max);
        paragraph("about", {{piece_kind::text, task},
                            {piece_kind::text, " Made by "},
                            {piece_kind::code, command},
                            {piece_kind::text, ": the same command makes the same exercises."}});
    } else {
        paragraph("about", {{piece_kind::text, task}});
    }
    doc.m->header_end();
}

// The table of priorities, which the action column refers to, and beside
// it what its numbers mean and what they do not decide: the panel's own
// words.
void priorities() {
    char table[priority_rows][priority_row_max];
    int n = priority_table(table);
    doc.m->section_begin("priorities");
    doc.m->heading("Priorities", nullptr);
    const char *lines[priority_rows];
    for (int i = 0; i < n; i++) lines[i] = table[i];
    doc.m->block(lines, n);
    char notes[priority_meaning_rows + priority_exception_rows][explain_max];
    int k = priority_meaning(notes);
    k += priority_exceptions(notes + k);
    piece pieces[2 * (priority_meaning_rows + priority_exception_rows)];
    int count = 0;
    for (int i = 0; i < k; i++) {
        if (i > 0) pieces[count++] = {piece_kind::text, " "};
        pieces[count++] = {piece_kind::text, notes[i]};
    }
    doc.m->paragraph("notes", pieces, count);
    doc.m->section_end();
}

// The heading of the next exercise: its number and the line as typed,
// squeezed, without the end marker. Role: the section's.
void exercise_heading(const char *role, const char *expression) {
    char number[32];
    snprintf(number, sizeof number, "Exercise %d: ", ++doc.exercises);
    doc.m->section_begin(role);
    doc.m->heading(number, expression);
}

// A line refused: on the key the message of row 5, the squeezed expression
// with its end marker, as row 4 shows it, and the caret line under the fault,
// and why; on the worksheet the same places left blank.
void refused(const line_outcome &o) {
    if (worksheet())
        paragraph("task", {{piece_kind::text, "Find the error: mark it and say why."}});
    else
        paragraph("task",
                  {{piece_kind::text, "Find the error: "}, {piece_kind::text, result_message(o)}});
    if (o.result == line_result::refused) {
        char expression[4 * 80 + 1], caret[4 * 80 + 1];
        visible(niz, strlen(niz), expression, sizeof expression);
        visible_caret(o.fault, caret, sizeof caret);
        const char *lines[] = {expression, worksheet() ? " " : caret};
        doc.m->block(lines, 2);
    }
    if (worksheet()) {
        paragraph(
            "why",
            {{piece_kind::text, "Why: "}, {piece_kind::blank, "why"}, {piece_kind::blank, "line"}});
    } else {
        char shown[4 * explain_max];
        sentences why;
        explain_refusal(o, niz, why);
        visible(why.text, strlen(why.text), shown, sizeof shown, true);
        paragraph("why", {{piece_kind::text, "Why: "}, {piece_kind::text, shown}});
    }
    doc.m->section_end();
}

// A line judged: a line refused is written whole; for one that passed the
// conversion's rows are kept until it ends.
void checked(const line_outcome &o) {
    if (o.result == line_result::too_long) {
        // Too long to squeeze into the buffer: the heading shows the part
        // that was read, squeezed, and whether the line goes on.
        char part[80];
        size_t n = 0;
        for (const char *p = niz; *p; p++)
            if (!is_white(*p)) part[n++] = *p;
        char text[4 * 80 + 4];
        visible(part, n, text, sizeof text - 3);
        if (doc.line_read.len > 79) strcat(text, "...");
        exercise_heading("exercise", text);
        refused(o);
        return;
    }
    conversion &c = doc.c;
    // Without the end marker that compress appended.
    visible(niz, strlen(niz) - 1, c.expression, sizeof c.expression);
    c.rows = 0;
    if (o.result == line_result::refused) {
        exercise_heading("exercise", c.expression);
        refused(o);
    }
}

// The number n in decimal into to, which has room for its digits and a NUL.
void decimal(unsigned n, char *to) {
    char d[10];
    int k = 0;
    do d[k++] = char('0' + n % 10);
    while (n /= 10);
    while (k > 0) *to++ = d[--k];
    *to = 0;
}

// An action of the conversion: its row, kept.
void action_row(const action &a, int number) {
    conversion &c = doc.c;
    if (c.rows == most_actions) return; // never: no conversion has more
    conversion_row &r = c.row[c.rows++];
    decimal(unsigned(number), r.step);
    visible(&a.read, 1, r.read, sizeof r.read);
    sentences said;
    explain_action(a, said);
    memcpy(r.action, said.brief, sizeof r.action);
    visible(stack, size_t(sp - stack + 1), r.stack, sizeof r.stack);
    visible(buf, size_t(p2 - buf), r.tape, sizeof r.tape);
}

// The evaluation of the conversion just written, which left its result on
// the tape: a row per symbol read (the step, the symbol, what was done and
// the value stack after it from its bottom, a blank between the entries),
// on the worksheet with only the step and the symbol read; then the value,
// where the expression has one, or on the worksheet its blank.
void evaluated() {
    paragraph("evaluation", {{piece_kind::text, "The result read back on a value stack:"}});
    doc.m->table_begin(evaluation_columns, int(std::size(evaluation_columns)));
    reset_evaluation();
    for (int number = 1; !evaluation_done(); number++) {
        evaluation_action a = evaluation_step();
        char step[16], read[8];
        evaluation_sentences said;
        const char *action = said.brief;
        // Every entry's text has at most three characters for each symbol
        // of the tape it covers.
        char values[3 * sizeof buf + value_stack_max + 1];
        snprintf(step, sizeof step, "%d", number);
        visible(&a.read, 1, read, sizeof read);
        bool blank = worksheet();
        said.brief[0] = 0;
        if (!blank) explain_evaluation_action(a, said);
        size_t len = 0;
        for (int i = 0; i < vdepth; i++) {
            size_t n = size_t(vstack[i].len);
            if (len + n + 2 > sizeof values) break; // never: the tape is not long enough
            if (i > 0) values[len++] = ' ';
            memcpy(values + len, vstack[i].text, n);
            len += n;
        }
        values[len] = 0;
        const table_cell cells[] = {{false, step},
                                    {true, read},
                                    {false, blank ? nullptr : action},
                                    {true, blank ? nullptr : values}};
        doc.m->table_row(cells, int(std::size(cells)));
    }
    doc.m->table_end();
    if (vdepth == 0 || !has_value(vstack[vdepth - 1])) return;
    if (worksheet()) {
        paragraph("result", {{piece_kind::text, "Value: "}, {piece_kind::blank, "result"}});
    } else {
        char value[fraction_text_max];
        value_text(vstack[vdepth - 1], value, sizeof value);
        paragraph("result", {{piece_kind::text, "Value: "}, {piece_kind::code, value}});
    }
}

// The end of a conversion: its heading, the table of its rows, on the
// worksheet with only the step and the symbol read, and the result, or on
// the worksheet its blank. A table longer than a page may be split where
// the page ends, rather than begin on a page of its own and be split all
// the same.
void converted() {
    const conversion &c = doc.c;
    // With its evaluation, a row for each symbol of the tape and a line
    // before them.
    int rows = c.rows + (doc.h.evaluate ? int(p2 - buf) + 2 : 0);
    exercise_heading(rows > rows_kept_whole ? "exercise long" : "exercise", c.expression);
    doc.m->table_begin(conversion_columns, int(std::size(conversion_columns)));
    bool blank = worksheet();
    for (const conversion_row &r : std::span(c.row, size_t(c.rows))) {
        const table_cell cells[] = {{false, r.step},
                                    {true, r.read},
                                    {false, blank ? nullptr : r.action},
                                    {true, blank ? nullptr : r.stack},
                                    {true, blank ? nullptr : r.tape}};
        doc.m->table_row(cells, int(std::size(cells)));
    }
    doc.m->table_end();
    if (worksheet())
        paragraph("result",
                  {{piece_kind::text, "Inverse Polish notation: "}, {piece_kind::blank, "result"}});
    else
        paragraph("result", {{piece_kind::text, "Inverse Polish notation: "},
                             {piece_kind::code, c.row[c.rows - 1].tape}});
    if (doc.h.evaluate) evaluated();
    doc.m->section_end();
}

// Nothing shows the screen the engine draws on: the trace goes undrawn.
const line_watch table_watch = {
    .checked = checked, .after_action = action_row, .trace_drawn = false};

// Writes the handout h to doc.sink, a document of its own however many
// were written before it.
int write_document(const handout &h) {
    doc.h = h;
    doc.pending_size = 0;
    doc.write_failed = doc.reader_gone = false;
    doc.exercises = 0;
    doc.m = h.format == handout_format::html ? &html_markup : &markdown_markup;
    // What is written goes out before a read that may wait, as lines are
    // typed or come slowly through a pipe.
    set_process_hooks({.before_blocking_read = flush_output});
    screen_init(); // the engine draws on the screen model, which nothing shows
    header();
    priorities();
    while (!doc.reader_gone && !doc.write_failed && read_line(niz, sizeof niz, &doc.line_read))
        if (take_line(niz, doc.line_read, table_watch).result == line_result::converted)
            converted();
    if (doc.exercises == 0) paragraph("none", {{piece_kind::text, "There are no exercises."}});
    doc.m->end();
    flush_output();
    return doc.write_failed ? 1 : 0;
}

} // namespace

int write_steps(int fd, const handout &h) {
    doc.fd = fd;
    doc.sink = write_to_fd;
    // A reader that closes the pipe early has had all it wanted: the write
    // reports it, rather than the signal ending the program.
    signal(SIGPIPE, SIG_IGN);
    return write_document(h);
}

int write_steps_to(void (*sink)(const char *s, size_t n), const handout &h) {
    doc.sink = sink;
    return write_document(h);
}
