// The handout in Markdown, for a renderer that has pipe tables: a title
// block, headings, paragraphs, fenced blocks and pipe tables.
#include "app/handout_output.h"
#include "app/markup.h"
#include "app/markup_escape.h"

#include <cstring>
#include <span>

namespace {

// The characters that Markdown escapes in prose that does not start a block.
constexpr const char md_specials[] = "\\`*_[]<|~^$&";

constexpr escape_table md_escapes(md_specials, "");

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

} // namespace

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
