// Writes a handout of the fuzzer's input: its first bytes choose the kind,
// the format, the options and the title, the rest are the lines. Checks
// what must always hold: the HTML is of the handout's own elements and
// attributes only, each closed in order where HTML5 allows it, its text
// escaped and printable, so that it parses as HTML5 without an error and
// nothing of the input becomes markup; the Markdown's tables keep their
// columns, every row's bars where its heading row has them.
#include "app/app.h"
#include "app/steps.h"
#include "byte_source.h"
#include "console/input/line_input.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::string out; // the handout written

void collect(const char *s, size_t n) { out.append(s, n); }

[[noreturn]] void fail(const char *what, const std::string &where) {
    fprintf(stderr, "fuzz_handout: %s\n%s\n", what, where.substr(0, 2000).c_str());
    abort();
}

// The elements of a handout, each with the elements it may hold ("#" for
// text), as HTML5 has them; those that are empty hold nothing.
const std::map<std::string, std::set<std::string>> &content() {
    static const std::set<std::string> phrasing = {"#", "code", "span"};
    static const std::set<std::string> flow = {"#",   "header",  "h1",    "h2", "p",
                                               "pre", "section", "table", "div"};
    static const std::map<std::string, std::set<std::string>> c = {
        {"html", {"#", "head", "body"}},
        {"head", {"#", "meta", "title", "style"}},
        {"title", {"#"}},
        {"style", {"#"}},
        {"meta", {}},
        {"body", flow},
        {"div", flow},
        {"section", flow},
        {"header", flow},
        {"h1", phrasing},
        {"h2", phrasing},
        {"p", phrasing},
        {"span", phrasing},
        {"code", {"#"}},
        {"pre", {"#"}},
        {"table", {"#", "colgroup", "thead", "tbody"}},
        {"colgroup", {"#", "col"}},
        {"col", {}},
        {"thead", {"#", "tr"}},
        {"tbody", {"#", "tr"}},
        {"tr", {"#", "th", "td"}},
        {"th", phrasing},
        {"td", phrasing},
    };
    return c;
}

// The attributes each element may have, and the classes a handout uses.
bool attribute_allowed(const std::string &element, const std::string &name) {
    if (name == "class") return true;
    if (element == "html") return name == "lang";
    if (element == "meta") return name == "charset" || name == "name" || name == "content";
    return element == "th" && name == "colspan";
}

bool class_allowed(const std::string &value) {
    static const std::set<std::string> words = {
        "who",    "when",     "about",   "notes",      "task",       "result", "evaluation", "why",
        "none",   "write",    "name",    "class",      "date",       "score",  "line",       "long",
        "narrow", "exercise", "example", "priorities", "beside",     "cover",  "continued",  "step",
        "read",   "action",   "stack",   "tape",       "value-stack"};
    size_t at = 0;
    while (at <= value.size()) {
        size_t blank = value.find(' ', at);
        if (blank == std::string::npos) blank = value.size();
        std::string w = value.substr(at, blank - at);
        bool rows = w.size() > 1 && w[0] == 'l' && w.find_first_not_of("0123456789", 1) == w.npos;
        if (!words.count(w) && !rows) return false;
        at = blank + 1;
    }
    return true;
}

// Checks the HTML: its doctype, then tags and text only; each tag of the
// handout's elements and attributes, in double quotes with no markup in
// them; entities of the four the writer uses; every element closed in the
// order opened and held by one that may hold it; text printable.
void check_html(const std::string &h) {
    const std::string doctype = "<!DOCTYPE html>\n";
    if (h.compare(0, doctype.size(), doctype) != 0) fail("no doctype", h);
    std::vector<std::string> open;
    for (size_t at = doctype.size(); at < h.size();) {
        if (h[at] != '<') {
            size_t lt = h.find('<', at);
            if (lt == std::string::npos) lt = h.size();
            if (open.empty() && h.find_first_not_of('\n', at) < lt)
                fail("text outside <html>", h.substr(at));
            if (open.empty()) {
                at = lt;
                continue;
            }
            bool style = open.back() == "style";
            if (!style && !content().at(open.back()).count("#"))
                fail("text where none may be", h.substr(at));
            for (size_t i = at; i < lt; i++) {
                unsigned char c = (unsigned char)h[i];
                if (c != '\n' && (c < 32 || c == 127)) fail("a control character", h.substr(i));
                if (c == '>' && !style) fail("a > in the text", h.substr(i));
                if (c == '"' && !style) fail("a quote in the text", h.substr(i));
                if (c != '&' || style) continue;
                bool known = false;
                for (const char *e : {"&amp;", "&lt;", "&gt;", "&quot;"})
                    known = known || h.compare(i, strlen(e), e) == 0;
                if (!known) fail("an entity the writer does not use", h.substr(i));
            }
            at = lt;
            continue;
        }
        size_t gt = h.find('>', at);
        if (gt == std::string::npos) fail("a tag not closed", h.substr(at));
        std::string inside = h.substr(at + 1, gt - at - 1);
        at = gt + 1;
        bool end = !inside.empty() && inside[0] == '/';
        size_t i = end ? 1 : 0;
        while (i < inside.size() &&
               ((inside[i] >= 'a' && inside[i] <= 'z') || (inside[i] >= '0' && inside[i] <= '9')))
            i++;
        std::string name = inside.substr(end ? 1 : 0, i - (end ? 1 : 0));
        auto held = content().find(name);
        if (held == content().end()) fail("an element of no handout", inside);
        if (end) {
            if (i != inside.size() || open.empty() || open.back() != name)
                fail("an end tag out of order", inside);
            open.pop_back();
            continue;
        }
        while (i < inside.size()) {
            if (inside[i++] != ' ') fail("a tag the writer does not write", inside);
            size_t from = i;
            while (i < inside.size() &&
                   ((inside[i] >= 'a' && inside[i] <= 'z') || inside[i] == '-'))
                i++;
            std::string attribute = inside.substr(from, i - from);
            if (!attribute_allowed(name, attribute)) fail("an attribute of no handout", inside);
            if (inside.compare(i, 2, "=\"") != 0) fail("a value not in quotes", inside);
            size_t quote = inside.find('"', i + 2);
            if (quote == std::string::npos) fail("a value not closed", inside);
            std::string value = inside.substr(i + 2, quote - i - 2);
            if (value.find_first_of("<>&") != std::string::npos) fail("markup in a value", inside);
            if (attribute == "class" && !class_allowed(value))
                fail("a class of no handout", inside);
            i = quote + 1;
        }
        if (open.empty() ? name != "html" : !content().at(open.back()).count(name))
            fail("an element where HTML5 has none", inside);
        if (!held->second.empty() || name == "title" || name == "style" || name == "code" ||
            name == "pre")
            open.push_back(name);
        if (name == "style") {
            size_t close = h.find("</style>", at);
            if (close == std::string::npos) fail("a style not closed", h.substr(at));
            at = close;
        }
    }
    if (!open.empty()) fail("an element never closed", open.back());
}

// The places of the bars of a line of a table that are not escaped.
std::vector<size_t> bars(const std::string &line) {
    std::vector<size_t> at;
    for (size_t i = 0; i < line.size(); i++) {
        if (line[i] == '\\')
            i++;
        else if (line[i] == '|')
            at.push_back(i);
    }
    return at;
}

// Checks the Markdown's tables, past its fenced blocks: a row of each
// table has its bars where the table's heading row has them, one more than
// its columns, 4 or 5.
void check_markdown(const std::string &md) {
    std::vector<size_t> heading;
    std::string fence; // of the fenced block the line is in, "" outside
    for (size_t at = 0; at < md.size();) {
        size_t nl = md.find('\n', at);
        if (nl == std::string::npos) nl = md.size();
        std::string line = md.substr(at, nl - at);
        at = nl + 1;
        bool backticks = line.size() >= 3 && line.find_first_not_of('`') == std::string::npos;
        if (fence.empty() && backticks) {
            fence = line;
            continue;
        }
        if (!fence.empty()) {
            if (line == fence) fence.clear();
            continue;
        }
        if (line.empty() || line[0] != '|') {
            heading.clear();
            continue;
        }
        if (heading.empty()) {
            heading = bars(line);
            if (heading.size() != 5 && heading.size() != 6) fail("a table of no handout", line);
        } else if (bars(line) != heading) {
            fail("a row that does not keep the table's columns", line);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    byte_source in = {data, data + size};
    handout h;
    int options = in.byte();
    h.kind = options & 1 ? handout_kind::worksheet : handout_kind::key;
    h.format = options & 2 ? handout_format::html : handout_format::markdown;
    h.evaluate = options & 4;
    h.hints_read = options & 8;
    h.example = options & 16;
    h.generated = options & 32;
    h.count = in.pick(0, 1000);
    h.faulty = in.pick(-1, 10);
    h.seed = uint64_t(in.byte()) << 40 | uint64_t(in.byte());
    h.lengths = {in.pick(5, 77), in.pick(5, 77)};
    // A title of up to 200 bytes, any but a NUL; none when it is empty.
    std::string title;
    for (int n = in.pick(0, 200); n > 0 && in.more(); n--)
        if (int c = in.byte()) title += char(c);
    h.title = title.empty() ? nullptr : title.c_str();
    out.clear();
    use_expression_line_rules();
    read_from_memory(in.p, size_t(in.end - in.p));
    write_steps_to(collect, h);
    if (h.format == handout_format::html)
        check_html(out);
    else
        check_markdown(out);
    return 0;
}
