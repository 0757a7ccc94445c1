// The handout in Markdown, for a renderer that has pipe tables: a title
// block, headings, paragraphs, fenced blocks and pipe tables.
#include "app/handout_output.h"
#include "app/markup.h"
#include "engine/tree.h"

#include <cstring>
#include <iterator>
#include <span>

namespace {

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

// Whether s[i], of the n bytes at s, could start or end markup where it
// stands in prose that does not start a block: a backslash, a code span's
// backtick, a table cell's bar and a link's brackets anywhere; the marks of
// emphasis, superscript, subscript and mathematics unless a blank stands on
// both sides, as around an operator in "pop * to the tape", where they can
// neither open nor close; a '<' before what could be a tag, as in "<b",
// but not in "<="; a '&' before what could be an entity. The ends of s
// count as anything but a blank.
bool md_special(const char *s, size_t n, size_t i) {
    auto blank = [&](size_t k) { return k < n && s[k] == ' '; };
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    char after = i + 1 < n ? s[i + 1] : 0;
    switch (s[i]) {
    case '\\':
    case '`':
    case '|':
    case '[':
    case ']': return true;
    case '*':
    case '_':
    case '^':
    case '~':
    case '$': return !(i > 0 && blank(i - 1) && blank(i + 1));
    case '<': return letter(after) || after == '/' || after == '!' || after == '?';
    case '&': return letter(after) || (after >= '0' && after <= '9') || after == '#';
    default: return false;
    }
}

// Writes the prose s[0 .. n) at p (room for 3 n bytes), each byte that
// could be taken for markup there escaped (see md_special); at the start of
// a block also what could start a heading, a list or a quote; with
// in_quotes, for a value in single quotes, a quote doubled. Returns the end.
char *md_escaped(char *p, const char *s, size_t n, bool block_start, bool in_quotes = false) {
    size_t digits_end = 0;
    while (block_start && digits_end < n && s[digits_end] >= '0' && s[digits_end] <= '9')
        digits_end++;
    for (size_t i = 0; i < n; i++) {
        bool special = md_special(s, n, i) ||
                       (block_start && i == 0 && strchr("#+-=>", s[i]) != nullptr) ||
                       (i == digits_end && i > 0 && (s[i] == '.' || s[i] == ')'));
        if (special) *p++ = '\\';
        if (in_quotes && s[i] == '\'') *p++ = '\'';
        *p++ = s[i];
    }
    return p;
}

// Prose for Markdown, escaped where it could be taken for markup.
void md_text(const char *s, bool block_start, bool in_quotes = false) {
    size_t n = strlen(s);
    commit(md_escaped(reserve(3 * n), s, n, block_start, in_quotes));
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
    if (strcmp(name, "class") == 0 || strcmp(name, "score") == 0) return 10;
    if (strcmp(name, "date") == 0) return 14;
    if (strcmp(name, "why") == 0) return 56;
    return 32;
}

// A paragraph; an empty one, which only keeps the HTML's layout, is none.
// A blank is a run of underscores as it is: it always follows a space or
// another blank and ends the paragraph or meets a space, where no run can
// open or close emphasis, and it never starts the paragraph, where it could
// be a rule.
void md_paragraph(const char *, const piece *pieces, int n) {
    bool start = true;
    for (const piece &p : std::span(pieces, size_t(n))) {
        if (p.kind == piece_kind::text)
            md_text(p.s, start);
        else if (p.kind == piece_kind::code)
            md_code(p.s);
        else
            for (int i = md_blank_length(p.s); i > 0; i--) put("_");
        start = false;
    }
    if (n > 0) put("\n\n");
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

// The table being written: its columns, and its rows as Markdown, kept
// until the table ends so that each column is as wide as its widest cell
// and the bars line up in a plain viewer too.
struct md_table {
    const column *columns;
    int n;
    struct cell_text {
        unsigned at, len; // in text
    } cell[160][table_columns_max];
    int rows;
    char text[1 << 16];
    size_t used;
};
md_table table;

// How a column is aligned: by the colons of its rule.
enum class md_align : unsigned char { left, center, right };

md_align align_of(const column &c) {
    size_t n = strlen(c.rule);
    bool left = c.rule[0] == ':', right = c.rule[n - 1] == ':';
    return left && right ? md_align::center : right ? md_align::right : md_align::left;
}

// Writes a cell of n bytes at s padded to width w (at least n) as its
// column aligns it, between a blank on each side.
void md_padded(const char *s, size_t n, size_t w, md_align a) {
    size_t pad = w - n;
    size_t before = a == md_align::right ? pad : a == md_align::center ? pad / 2 : 0;
    char *p = reserve(w + 2);
    memset(p, ' ', w + 2);
    memcpy(p + 1 + before, s, n);
    commit(p + w + 2);
}

// Writes the heading row, the rule and the rows kept, each column as wide
// as its rule, its heading and its widest cell; the rows are then gone.
void md_table_flush() {
    const md_table &t = table;
    size_t width[table_columns_max];
    for (int i = 0; i < t.n; i++) {
        width[i] = strlen(t.columns[i].rule) - 2;
        if (strlen(t.columns[i].name) > width[i]) width[i] = strlen(t.columns[i].name);
        for (int r = 0; r < t.rows; r++)
            if (t.cell[r][i].len > width[i]) width[i] = t.cell[r][i].len;
    }
    for (int i = 0; i < t.n; i++) {
        put("|");
        md_padded(t.columns[i].name, strlen(t.columns[i].name), width[i], align_of(t.columns[i]));
    }
    put("|\n");
    for (int i = 0; i < t.n; i++) {
        const char *rule = t.columns[i].rule;
        char *p = reserve(width[i] + 3);
        *p++ = '|';
        *p++ = rule[0];
        memset(p, '-', width[i]);
        p += width[i];
        *p++ = rule[strlen(rule) - 1];
        commit(p);
    }
    put("|\n");
    for (int r = 0; r < t.rows; r++) {
        for (int i = 0; i < t.n; i++) {
            put("|");
            md_padded(t.text + t.cell[r][i].at, t.cell[r][i].len, width[i], align_of(t.columns[i]));
        }
        put("|\n");
    }
    table.rows = 0;
    table.used = 0;
}

// Markdown has no pages, and nothing to continue on one.
void md_table_begin(const column *c, int n, const char *) {
    table.columns = c;
    table.n = n;
    table.rows = 0;
    table.used = 0;
}

// A row kept: prose escaped, code as a span, an empty cell as nothing. A
// table too long to keep whole (never) is written in parts, each with its
// heading row. Markdown has no room to write in: lines count for nothing.
void md_table_row(const table_cell *c, int n, int) {
    size_t room = 0;
    for (int i = 0; i < n; i++) room += c[i].s ? 3 * strlen(c[i].s) + 4 : 0;
    if (table.rows == int(std::size(table.cell)) || table.used + room > sizeof table.text)
        md_table_flush(), put("\n");
    for (int i = 0; i < n; i++) {
        char *p = table.text + table.used, *end = p;
        size_t len = c[i].s ? strlen(c[i].s) : 0;
        if (len > 0) end = c[i].code ? md_span(p, c[i].s, len) : md_escaped(p, c[i].s, len, false);
        table.cell[table.rows][i] = {unsigned(table.used), unsigned(end - p)};
        table.used += size_t(end - p);
    }
    table.rows++;
}

void md_table_end() {
    md_table_flush();
    put("\n");
}

} // namespace

// The tree sideways, as text in a fixed-width font; the space to draw one
// in, a frame of 12 blank rows.
void md_tree(int root) {
    static char d[tree_drawing_max];
    const char *lines[tree_nodes_max];
    int n = 0;
    if (root < 0) {
        static const char rule[] = "+--------------------------------------------------------+";
        static const char blank[] = "|                                                        |";
        lines[n++] = rule;
        while (n < 13) lines[n++] = blank;
        lines[n++] = rule;
    } else {
        draw_tree_sideways(root, 76, d, sizeof d);
        for (char *p = d; *p && n < tree_nodes_max; n++) {
            lines[n] = p;
            p = strchr(p, '\n');
            *p++ = 0;
        }
    }
    md_block(lines, n);
}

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
    .tree = md_tree,
};
