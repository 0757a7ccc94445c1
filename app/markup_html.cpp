// The handout in HTML: one HTML5 document, its style inline, nothing
// fetched, ready to print.
#include "app/handout_layout.h"
#include "app/handout_output.h"
#include "app/markup.h"
#include "app/markup_escape.h"
#include "engine/tree.h"

#include <cstdio>

#include <cstdio>
#include <cstring>
#include <span>

namespace {

constexpr escape_table html_escapes("", "&&amp; <&lt; >&gt; \"&quot;");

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

// The style of the page, on screen and printed. Printed, the page is 186 mm
// wide whichever the paper, A4 or Letter, so that what fits a row fits on
// both; each page says at its foot which of how many it is, and the
// margin boxes of the page keep the browser's own header and footer off. An exercise
// goes beside another in half the width where it is narrow, the pages
// filled down the first half and then the second; it is kept whole on one
// page where it fits, else each of its tables is, where that fits. A row
// is a line of handwriting high, and a line more for each line more that
// its answers take (l2, l3, ...): the sizes of handout_layout.cpp, the same
// in the key and the worksheet, so that both have the same layout. The
// paper's size is the printer's.
const char html_style[] = R"(@page {
  margin: 10mm 12mm 13mm;
  @top-center { content: ""; }
  @bottom-center { content: "page " counter(page) " of " counter(pages); font: 9pt sans-serif; }
}
html { color: #000; background: #fff; font: 10pt/1.35 sans-serif; }
body { max-width: 50em; margin: 1.5em auto; padding: 0 1em; }
@media print {
  body { width: 186mm; max-width: none; margin: 0 auto; padding: 0; }
  div.beside { columns: 2; column-gap: 4mm; }
}
h1 { font-size: 16pt; margin: 0 0 3pt; overflow-wrap: anywhere; }
h2 { font-size: 11pt; line-height: 5mm; margin: 0 0 1mm; break-after: avoid; page-break-after: avoid; }
h2 code { font-size: 9pt; overflow-wrap: anywhere; }
p { margin: 0 0 1mm; }
code, pre { font-family: monospace, monospace; font-size: 9pt; }
p code { white-space: nowrap; }
pre { margin: 0 0 1mm; line-height: 4mm; white-space: pre-wrap; overflow-wrap: anywhere; }
header { margin: 0 0 3mm; }
header p.about { margin: 2mm 0 0; }
p.who, p.when { font-size: 11pt; min-height: 2.1em; margin: 0; padding-top: 0.4em; font-weight: bold; }
span.write { display: inline-block; height: 1.1em; border-bottom: 0.75pt solid #000; vertical-align: baseline; }
span.write.name { width: 18em; margin-right: 2em; }
span.write.class { width: 9em; }
span.write.date { width: 9em; margin-right: 2em; }
span.write.score { width: 5em; height: 1.8em; border: 0.75pt solid #000; vertical-align: middle; }
span.write.result { width: calc(100% - 42mm); max-width: 120mm; }
span.write.why { width: calc(100% - 3em); }
span.write.line { display: block; width: 100%; height: 1.4em; }
svg.tree { display: block; width: 100%; height: 60mm; margin: 0 0 5pt; }
div.tree-space { box-sizing: border-box; height: 60mm; border: 0.75pt solid #000; margin: 0 0 5pt;
                 break-inside: avoid; page-break-inside: avoid; }
section { margin: 0 0 3mm; break-inside: avoid; page-break-inside: avoid; }
section.long { position: relative; break-inside: auto; page-break-inside: auto; }
section.priorities { display: grid; grid-template-columns: max-content 1fr; column-gap: 2em; margin-bottom: 4mm; }
section.priorities h2 { grid-column: 1 / -1; }
section.priorities pre { font-size: 8.5pt; line-height: 1.25; }
section.priorities p { font-size: 9pt; }
p.task, p.evaluation { line-height: 4.5mm; break-after: avoid; page-break-after: avoid; }
table { width: 100%; border-collapse: collapse; table-layout: fixed; margin: 0 0 1mm; font-size: 8pt; break-inside: avoid; page-break-inside: avoid; }
table.long { break-inside: auto; page-break-inside: auto; }
table code { font-size: 8pt; }
th, td { border: 0.75pt solid #000; padding: 0 1mm; height: 4.5mm; line-height: 3.2mm; text-align: left; vertical-align: middle; overflow-wrap: anywhere; }
th { height: 5mm; font-size: 7pt; white-space: nowrap; }
section.narrow td:nth-child(3) { font-size: 6.8pt; }
section.narrow th { font-size: 6.5pt; padding: 0 0.3mm; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
th:nth-child(1), td:nth-child(1) { text-align: right; }
th:nth-child(2), td:nth-child(2) { text-align: center; }
col.step { width: 4.3%; }
col.read { width: 3.76%; }
col.action { width: 24.73%; }
col.stack { width: 21.51%; }
table:has(col.value-stack) col.action { width: 36.56%; }
section.narrow col.step { width: 6.59%; }
section.narrow col.read { width: 6.04%; }
section.narrow col.action, section.narrow table:has(col.value-stack) col.action { width: 33.52%; }
section.narrow col.stack { width: 15.93%; }
tr.continued th { height: 7mm; padding: 0; border: none; text-align: left; vertical-align: middle; font-size: 11pt; }
div.cover { position: absolute; left: 0; right: 0; z-index: 1; height: 7mm; background: #fff; }
p.result { font-size: 9pt; line-height: 5.5mm; }
p.why { min-height: 15mm; margin: 0; }
)";

// The heights of the rows of more lines than one: a line of handwriting
// more for each.
void html_row_heights() {
    char rule[64];
    for (int lines = 2; lines <= row_lines_max; lines++) {
        snprintf(rule, sizeof rule, "tr.l%d td { height: %.1fmm; }\n", lines,
                 4.5 + 3.2 * (lines - 1));
        put(rule);
    }
}

// Where the document stands: in a run of narrow sections side by side, in
// a section.
struct html_state {
    bool beside = false;
    bool in_section = false;
};
html_state html;

void html_begin(const char *title, const char *kind) {
    html = {};
    put("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>");
    html_text(title);
    put(" (");
    put(kind);
    put(")</title>\n<style>\n");
    put(html_style);
    html_row_heights();
    put("</style>\n</head>\n<body>\n<header>\n<h1>");
    html_text(title);
    put("</h1>\n");
}

// Ends the run of narrow sections side by side, where there is one.
void html_beside_end() {
    if (html.beside) put("</div>\n");
    html.beside = false;
}

void html_header_end() { put("</header>\n"); }

void html_end() {
    html_beside_end();
    put("</body>\n</html>\n");
}

// A narrow section goes beside the narrow sections next to it: a run of
// them in a block of its own, which print lays out in two columns.
void html_section_begin(const char *role) {
    const char *blank = strchr(role, ' ');
    if (blank && strcmp(blank + 1, "narrow") == 0) {
        if (!html.beside) put("<div class=\"beside\">\n");
        html.beside = true;
    } else {
        html_beside_end();
    }
    html.in_section = true;
    put("<section class=\"");
    put(role);
    put("\">\n");
}

void html_section_end() {
    html.in_section = false;
    put("</section>\n");
}

void html_heading(const char *text, const char *code) {
    put("<h2>");
    html_text(text);
    if (code) html_code(code);
    put("</h2>\n");
}

void html_paragraph(const char *role, const piece *pieces, int n) {
    if (!html.in_section) html_beside_end();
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

// A table that may go on over a page repeats its heading row on each page
// (thead), and above it, when continued is given, a row of its own with
// continued: a blank block laid over the table's top covers that row on
// the first page, where the exercise's heading stands, and leaves it on the
// pages after. The block is out of the flow, so that the page breaks
// before the heading rather than between it and its table.
void html_table_begin(const column *c, int n, const char *continued) {
    if (continued)
        put("<div class=\"cover\"></div>\n<table class=\"long\">\n<colgroup>");
    else
        put("<table>\n<colgroup>");
    // A column's class is its heading, a blank in it as a hyphen.
    for (int i = 0; i < n; i++) {
        put("<col class=\"");
        for (const char *q = c[i].name; *q; q++) put(*q == ' ' ? "-" : q, 1);
        put("\">");
    }
    put("</colgroup>\n<thead>");
    if (continued) {
        char span[decimal_max];
        decimal(unsigned(n), span);
        put("<tr class=\"continued\"><th colspan=\""), put(span), put("\">");
        html_text(continued);
        put("</th></tr>");
    }
    put("<tr>");
    for (int i = 0; i < n; i++) put("<th>"), put(c[i].name), put("</th>");
    put("</tr></thead>\n<tbody>\n");
}

// A row: prose and code escaped, code in its element, an empty cell empty;
// of the height of its lines.
void html_table_row(const table_cell *c, int n, int lines) {
    if (lines > 1) {
        char open[32];
        snprintf(open, sizeof open, "<tr class=\"l%d\">",
                 lines < row_lines_max ? lines : row_lines_max);
        put(open);
    }
    size_t len[table_columns_max];
    char *p = reserve_row(c, n, len);
    if (lines <= 1) p = literal(p, "<tr>");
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
} // namespace

// The tree's drawing: the nodes a column apart in their infix order, the
// levels a row apart, each operator joined to its two operands.
constexpr int svg_column = 22, svg_row = 36, svg_margin = 14, svg_radius = 10;

void svg_number(int v) {
    char s[16];
    snprintf(s, sizeof s, "%d", v);
    put(s);
}

// The centre of the node in column c of level l.
int svg_x(int c) { return svg_margin + c * svg_column; }
int svg_y(int l) { return svg_margin + l * svg_row; }

// The subtree at k, level l, its first node in column next: in the first
// pass the lines to its operands, in the second its nodes, in the infix
// order. Returns the column of k.
int svg_subtree(int k, int l, int &next, bool nodes) {
    const tree_node &t = tree[k];
    int left = t.left >= 0 ? svg_subtree(t.left, l + 1, next, nodes) : -1;
    int c = next++;
    int right = t.right >= 0 ? svg_subtree(t.right, l + 1, next, nodes) : -1;
    if (!nodes) {
        for (int child : {left, right}) {
            if (child < 0) continue;
            put("<path d=\"M"), svg_number(svg_x(c)), put(" "), svg_number(svg_y(l));
            put(" L"), svg_number(svg_x(child)), put(" "), svg_number(svg_y(l + 1));
            put("\"></path>");
        }
        return c;
    }
    const char symbol[2] = {t.symbol, 0};
    put("<circle cx=\""), svg_number(svg_x(c)), put("\" cy=\""), svg_number(svg_y(l));
    put("\" r=\""), svg_number(svg_radius), put("\" fill=\"#fff\" stroke=\"#000\"></circle>");
    put(t.left < 0 ? "<text class=\"leaf\" x=\"" : "<text class=\"operator\" x=\"");
    svg_number(svg_x(c)), put("\" y=\""), svg_number(svg_y(l) + 4), put("\">");
    html_text(symbol);
    put("</text>\n");
    return c;
}

// The tree as inline SVG, drawn top-down; the space to draw one in, a
// framed box.
void html_tree(int root) {
    if (root < 0) {
        put("<div class=\"tree-space\"></div>\n");
        return;
    }
    tree_box box = tree_top_down_box(root);
    int width = 2 * svg_margin + (box.width - 1) * svg_column;
    int height = 2 * svg_margin + (tree_levels(root) - 1) * svg_row;
    char polish[tree_nodes_max + 1];
    tree_polish(root, polish, sizeof polish);
    put("<svg class=\"tree\" role=\"img\" viewBox=\"0 0 ");
    svg_number(width), put(" "), svg_number(height), put("\" width=\""), svg_number(width);
    put("\" height=\""), svg_number(height), put("\"><title>The expression tree of ");
    html_text(polish);
    put("</title>\n<g class=\"branches\" stroke=\"#000\">");
    int next = 0;
    svg_subtree(root, 0, next, false);
    put("</g>\n<g class=\"nodes\" font-family=\"monospace\" font-size=\"13\" "
        "text-anchor=\"middle\">\n");
    next = 0;
    svg_subtree(root, 0, next, true);
    put("</g>\n</svg>\n");
}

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
    .tree = html_tree,
};
