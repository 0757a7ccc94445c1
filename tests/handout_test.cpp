// The handouts through the built program: HTML that parses as HTML5 and
// fetches nothing, printed by a browser without splitting a short exercise
// across pages; the worksheet that pairs with its key; exercises made on
// demand as the lines; and the edge cases a teacher meets.
#include "convert_line.h"
#include "engine/evaluate.h"
#include "engine/explain.h"
#include "engine/tree.h"
#include "tests/support/program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace {

// ---- Helpers ---------------------------------------------------------------

std::string examples(const char *name) { return std::string(EXAMPLES_DIR) + "/" + name; }

// Every example file, which together hold correct lines, one line for each
// error message, and conversions longer than a page.
const std::vector<std::string> example_files = {examples("correct.txt"), examples("errors.txt"),
                                                examples("long.txt")};

// A program found on PATH, or "".
std::string on_path(const std::string &name) {
    const char *path = getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string d; std::getline(dirs, d, ':');)
        if (!d.empty() && access((d + "/" + name).c_str(), X_OK) == 0) return d + "/" + name;
    return "";
}

struct tool_result {
    int status = -1; // the exit status, 128 + a signal, or -1 when it did not start
    std::string out, err;
};

// Runs a tool with the arguments args, input on its standard input, in a
// process group of its own, for at most 120 seconds. Whatever of the group
// is left when it ends, or when its time is up, is ended too and waited for.
tool_result run_tool(const std::vector<std::string> &args, const std::string &input = "") {
    tool_result r;
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        dup2(in[0], 0), dup2(out[1], 1), dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        std::vector<char *> argv;
        for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    setpgid(pid, pid); // also here, so that the group exists before the kill below
    close(in[0]), close(out[1]), close(err[1]);
    signal(SIGPIPE, SIG_IGN);
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {}
    close(in[1]);
    time_t until = time(nullptr) + 120;
    pollfd fds[] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string *to[] = {&r.out, &r.err};
    for (int open = 2; open > 0 && time(nullptr) < until;) {
        if (poll(fds, 2, 1000) <= 0) continue;
        for (int i = 0; i < 2; i++) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char b[65536];
            ssize_t n = read(fds[i].fd, b, sizeof b);
            if (n > 0) {
                to[i]->append(b, size_t(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                open--;
            }
        }
    }
    kill(-pid, SIGKILL);
    for (pollfd &f : fds)
        if (f.fd >= 0) close(f.fd);
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = status_of(st);
    return r;
}

outcome ipn(const std::vector<std::string> &args, const std::string &input = "") {
    return run_program(input, nullptr, args);
}

// ---- HTML read back --------------------------------------------------------

// One piece of an HTML document: a tag or the text between tags.
struct token {
    bool tag = false;
    bool end = false; // an end tag
    std::string name; // of a tag, in lower case
    std::map<std::string, std::string> attributes;
    std::string text; // of text, its entities decoded; of style, its content
};

// Reads the inside of a tag into x: its name, of small letters and
// digits, then attributes, each after one blank, as name="value" with no
// markup in the value; an end tag has none.
bool read_tag(const std::string &inside, token *x) {
    size_t i = x->end ? 1 : 0, start = i;
    while (i < inside.size() &&
           (islower((unsigned char)inside[i]) || (i > start && isdigit((unsigned char)inside[i]))))
        i++;
    if (i == start) return false;
    x->name = inside.substr(start, i - start);
    while (i < inside.size()) {
        if (inside[i++] != ' ') return false;
        size_t name = i;
        // Lower case, and the digits and capitals of a drawing's names
        // (viewBox, x1) after the first.
        while (i < inside.size() && (islower((unsigned char)inside[i]) || inside[i] == '-' ||
                                     (i > name && isalnum((unsigned char)inside[i]))))
            i++;
        if (i == name || inside.compare(i, 2, "=\"") != 0) return false;
        size_t value = i + 2, quote = inside.find('"', value);
        if (quote == std::string::npos) return false;
        std::string v = inside.substr(value, quote - value);
        if (v.find_first_of("<>") != std::string::npos) return false;
        x->attributes[inside.substr(name, i - name)] = v;
        i = quote + 1;
    }
    return !x->end || x->attributes.empty();
}

// The tokens of a document written as the handout writes HTML: every
// attribute in double quotes, entities &amp; &lt; &gt; &quot; only, no
// comment. Anything else is an error, which error says.
std::vector<token> tokens_of(const std::string &html, std::string *error) {
    std::vector<token> t;
    size_t at = 0;
    const std::string doctype = "<!DOCTYPE html>\n";
    if (html.compare(0, doctype.size(), doctype) != 0) {
        *error = "the document does not begin with <!DOCTYPE html>";
        return t;
    }
    at = doctype.size();
    while (at < html.size()) {
        if (html[at] != '<') {
            size_t lt = html.find('<', at);
            if (lt == std::string::npos) lt = html.size();
            token x;
            for (size_t i = at; i < lt; i++) {
                if (html[i] != '&') {
                    x.text += html[i];
                    continue;
                }
                size_t semi = html.find(';', i);
                std::string e = semi == std::string::npos ? "" : html.substr(i, semi - i + 1);
                static const std::map<std::string, char> known = {
                    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
                auto k = known.find(e);
                if (k == known.end()) {
                    *error = "an entity that is not known: " + html.substr(i, 12);
                    return t;
                }
                x.text += k->second;
                i = semi;
            }
            t.push_back(x);
            at = lt;
            continue;
        }
        size_t gt = html.find('>', at);
        if (gt == std::string::npos) {
            *error = "a tag that is not closed";
            return t;
        }
        std::string inside = html.substr(at + 1, gt - at - 1);
        token x;
        x.tag = true;
        x.end = !inside.empty() && inside[0] == '/';
        if (!read_tag(inside, &x)) {
            *error = "a tag the checker does not take: <" + inside + ">";
            return t;
        }
        t.push_back(x);
        at = gt + 1;
        if (x.name == "style" && !x.end) {
            size_t close = html.find("</style>", at);
            if (close == std::string::npos) {
                *error = "a style that is not closed";
                return t;
            }
            token css;
            css.text = html.substr(at, close - at);
            t.push_back(css);
            at = close;
        }
    }
    return t;
}

// What is wrong with the document as a self-contained HTML5 handout, or "":
// the elements and attributes of a handout only (so no script, no image,
// no link, no frame, no event handler), every element closed in order, one
// head with the character set, a title and a style that reaches for no
// file, and text of printable characters.
std::string html_fault(const std::string &html) {
    std::string error;
    auto t = tokens_of(html, &error);
    if (!error.empty()) return error;
    static const std::set<std::string> elements = {
        "html", "head",    "meta", "title", "style", "body",     "header", "h1",    "h2",    "p",
        "span", "section", "pre",  "code",  "table", "colgroup", "col",    "thead", "tbody", "tr",
        "th",   "td",      "div",  "svg",   "g",     "path",     "circle", "text"};
    static const std::set<std::string> empty_elements = {"meta", "col"};
    static const std::map<std::string, std::set<std::string>> attributes = {
        {"html", {"lang"}},
        {"meta", {"charset", "name", "content"}},
        {"th", {"colspan"}},
        // An inline drawing: its shapes, never a link or an image.
        {"svg", {"role", "viewBox", "width", "height"}},
        {"g", {"stroke", "fill", "font-family", "font-size", "text-anchor"}},
        {"path", {"d"}},
        {"circle", {"cx", "cy", "r", "fill", "stroke"}},
        {"text", {"x", "y"}}};
    std::vector<std::string> open;
    std::string title;
    bool charset = false;
    for (size_t i = 0; i < t.size(); i++) {
        const token &x = t[i];
        if (!x.tag) {
            for (unsigned char c : x.text)
                if (c != '\n' && (c < 32 || c == 127)) return "a control character in the text";
            if (!open.empty() && open.back() == "title") title += x.text;
            if (!open.empty() && open.back() == "style") {
                for (const char *far : {"url(", "@import", "http", "//", "expression("})
                    if (x.text.find(far) != std::string::npos)
                        return std::string("the style reaches out: ") + far;
            }
            continue;
        }
        if (!elements.count(x.name)) return "an element a handout has no use for: " + x.name;
        if (x.end) {
            if (open.empty() || open.back() != x.name) return "</" + x.name + "> out of order";
            open.pop_back();
            continue;
        }
        for (const auto &[name, value] : x.attributes) {
            auto allowed = attributes.find(x.name);
            bool ok =
                name == "class" || (allowed != attributes.end() && allowed->second.count(name));
            if (!ok) return "an attribute a handout has no use for: " + name + " of " + x.name;
        }
        if (x.name == "meta" && x.attributes.count("charset"))
            charset = x.attributes.at("charset") == "utf-8";
        if (open.empty() != (x.name == "html")) return "<" + x.name + "> outside <html>";
        if (!empty_elements.count(x.name)) open.push_back(x.name);
    }
    if (!open.empty()) return "<" + open.back() + "> is never closed";
    if (!charset) return "no <meta charset=\"utf-8\">";
    if (title.empty()) return "no title";
    return "";
}

// Whether the HTML5 parser of python3's html5lib, in its strict mode, finds
// no parse error; "" when it has none, else its message. Skipped where no
// python3 has html5lib.
std::string html5_parse_error(const std::string &html, bool *checked) {
    const char *script = "import html5lib, sys\n"
                         "html5lib.HTMLParser(strict=True).parse(sys.stdin.buffer.read())\n";
    // The first python3 that has it, found once.
    static const std::string python = [] {
        for (const char *p : {"/usr/bin/python3", "python3"})
            if (run_tool({p, "-c", "import html5lib"}).status == 0) return std::string(p);
        return std::string();
    }();
    *checked = !python.empty();
    if (python.empty()) return "";
    auto r = run_tool({python, "-c", script}, html);
    return r.status == 0 ? "" : r.err;
}

// Text of the elements between tokens from and to (not included).
std::string text_between(const std::vector<token> &t, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; i++)
        if (!t[i].tag) s += t[i].text;
    return s;
}

// An exercise as a handout shows it, in either format.
struct exercise_shown {
    std::string heading;
    std::vector<std::vector<std::string>> rows; // the cells of each row of the table
    std::string result;                         // the result line, "" when there is none
    bool result_blank = false;                  // a line to write the result on
    std::vector<std::string> lines;             // every line of text outside the table
};

// The exercises of an HTML handout, in order.
std::vector<exercise_shown> html_exercises(const std::string &html) {
    std::string error;
    auto t = tokens_of(html, &error);
    std::vector<exercise_shown> all;
    for (size_t i = 0; i < t.size(); i++) {
        const token &x = t[i];
        if (!x.tag || x.end) continue;
        auto end_of = [&](size_t from) {
            int depth = 0;
            for (size_t k = from; k < t.size(); k++) {
                if (!t[k].tag || t[k].name != t[from].name) continue;
                depth += t[k].end ? -1 : 1;
                if (depth == 0) return k;
            }
            return t.size();
        };
        std::string cls = x.attributes.count("class") ? x.attributes.at("class") : "";
        if (x.name == "section" && cls.rfind("exercise", 0) == 0) all.emplace_back();
        if (all.empty()) continue;
        exercise_shown &e = all.back();
        if (x.name == "h2") e.heading = text_between(t, i, end_of(i));
        if (x.name == "tr" && i + 1 < t.size() && t[i + 1].name == "td") {
            e.rows.emplace_back();
            for (size_t k = i + 1; k < end_of(i); k++)
                if (t[k].tag && !t[k].end && t[k].name == "td")
                    e.rows.back().push_back(text_between(t, k, end_of(k)));
        }
        if (x.name == "p" || x.name == "pre") {
            size_t close = end_of(i);
            std::string text = text_between(t, i, close);
            if (cls == "result") {
                e.result = text;
                for (size_t k = i; k < close; k++)
                    if (t[k].attributes.count("class") &&
                        t[k].attributes.at("class") == "write result")
                        e.result_blank = true;
            }
            std::stringstream lines(text);
            for (std::string l; std::getline(lines, l);) e.lines.push_back(l);
        }
    }
    return all;
}

// The exercises of a Markdown handout, in order.
std::vector<exercise_shown> markdown_exercises(const std::string &md) {
    std::vector<exercise_shown> all;
    std::stringstream lines(md);
    // A cell or a line as it shows: code spans without their fences, escapes
    // without their backslashes.
    auto shown = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        std::string r;
        bool code = false;
        for (size_t i = 0; i < s.size(); i++) {
            if (s[i] == '`')
                code = !code;
            else if (!code && s[i] == '\\' && i + 1 < s.size() && ispunct((unsigned char)s[i + 1]))
                r += s[++i];
            else
                r += s[i];
        }
        return r;
    };
    for (std::string l; std::getline(lines, l);) {
        if (l.rfind("## Exercise ", 0) == 0) {
            all.emplace_back();
            all.back().heading = shown(l.substr(3));
            continue;
        }
        if (all.empty() || l.empty() || l.rfind("```", 0) == 0) continue;
        exercise_shown &e = all.back();
        if (l[0] == '|') {
            if (l.find("---") != std::string::npos || l.find("| step |") == 0) continue;
            std::vector<std::string> cells;
            for (size_t at = 1; at < l.size();) {
                size_t bar = l.find(" |", at);
                if (bar == std::string::npos) break;
                cells.push_back(shown(l.substr(at, bar - at)));
                at = bar + 2;
            }
            e.rows.push_back(cells);
            continue;
        }
        std::string text = shown(l);
        if (text.rfind("Inverse Polish notation:", 0) == 0) {
            e.result = text;
            e.result_blank = text.find("____") != std::string::npos;
        }
        e.lines.push_back(text);
    }
    return all;
}

// ---- HTML5, nothing fetched, no script ------------------------------------

// The documents of a teacher's handouts: both kinds, from files of every
// kind of line, from exercises made here, from nothing, with bytes that are
// not ASCII, and with a title full of markup.
struct document_case {
    std::string name;
    std::vector<std::string> args;
    std::string input;
};

std::vector<document_case> document_cases() {
    std::vector<document_case> cases;
    for (const char *kind : {"--steps", "--worksheet"}) {
        std::vector<std::string> files = example_files;
        files.insert(files.begin(), {kind, "--format", "html"});
        cases.push_back({std::string(kind) + " of the examples", files, ""});
        cases.push_back({std::string(kind) + " of nothing", {kind, "--format=html"}, ""});
        std::vector<std::string> evaluated = files;
        evaluated.insert(evaluated.begin() + 1, "--evaluate");
        cases.push_back({std::string(kind) + " of the examples, evaluated", evaluated, ""});
        std::vector<std::string> with_tree = evaluated;
        with_tree.insert(with_tree.begin() + 1, "--tree");
        cases.push_back(
            {std::string(kind) + " of the examples, evaluated, with trees", with_tree, ""});
        cases.push_back({std::string(kind) + " of exercises made here",
                         {kind, "--format", "html", "--exercises", "12", "--seed", "42"},
                         ""});
        cases.push_back(
            {std::string(kind) + " of bytes outside ASCII",
             {kind, "--format", "html"},
             "\xC3\xA9+a\na\x01+b\n\x7f\na<b&c>\"d\n" + std::string(100, '\xff') + "\n"});
        cases.push_back({std::string(kind) + " with a title full of markup",
                         {kind, "--format", "html", "--title",
                          "<script>alert(1)</script> & \"quotes\" \xC3\x9C\x62ung \x01\xff"},
                         "a+b\n"});
    }
    return cases;
}

TEST(handout_html, ParsesAsHtml5AndFetchesNothing) {
    bool parsed_everywhere = true;
    for (const auto &c : document_cases()) {
        SCOPED_TRACE(c.name);
        auto r = ipn(c.args, c.input);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(html_fault(r.out), "");
        bool checked = false;
        EXPECT_EQ(html5_parse_error(r.out, &checked), "");
        parsed_everywhere = parsed_everywhere && checked;
        EXPECT_EQ(r.out.find("<script"), std::string::npos);
    }
    if (!parsed_everywhere)
        GTEST_SKIP() << "no python3 with html5lib (apt-get install python3-html5lib): the "
                        "documents were checked by the checker here alone";
}

// The root of the tree of a line, once converted and evaluated here; its
// Polish notation and its drawing sideways in 76 columns.
struct tree_of {
    std::string polish, sideways;
};
tree_of engine_tree(const std::string &line) {
    tree_of t;
    convert(line.c_str());
    reset_evaluation();
    while (!evaluation_done()) evaluation_step();
    char polish[tree_nodes_max + 1];
    static char d[tree_drawing_max];
    tree_polish(vstack[0].node, polish, sizeof polish);
    draw_tree_sideways(vstack[0].node, 76, d, sizeof d);
    return {polish, d};
}

// Lines with their trees: short, right-associative powers, and the longest
// that passes the check.
std::vector<std::string> tree_lines() {
    std::string chain;
    for (int i = 0; i < 39; i++) {
        chain += char('a' + i % 26);
        if (i < 38) chain += "+-*/^%"[i % 6];
    }
    return {"(a+b)*c-d/e", "2^3^2", "7", chain};
}

// With --tree the key in HTML draws each tree as inline SVG: a circle and
// a symbol for each node, a branch for each node but the root, its leaves
// the operands of the line in order, and its operators as many as the
// line's; the Polish notation line the engine's. A refused line has
// "none" and a framed space, as the worksheet has for every line.
TEST(handout_html, TheTreeAsInlineSvg) {
    std::string input;
    for (const std::string &l : tree_lines()) input += l + "\n";
    auto r = ipn({"--steps", "--tree", "--format", "html", "--no-example"}, input + "a+\n");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(html_fault(r.out), "");
    std::string error;
    auto t = tokens_of(r.out, &error);
    ASSERT_EQ(error, "");
    size_t line = 0;
    std::vector<std::string> polish_lines;
    for (size_t i = 0; i < t.size(); i++) {
        // The line's text, or its label and then a code span.
        const std::string label = "Polish notation: ";
        if (!t[i].tag && t[i].text.rfind(label, 0) == 0)
            polish_lines.push_back(t[i].text == label ? t[i + 2].text
                                                      : t[i].text.substr(label.size()));
        if (!t[i].tag || t[i].end || t[i].name != "svg") continue;
        ASSERT_LT(line, tree_lines().size());
        const std::string expression = tree_lines()[line++];
        std::string leaves, operators;
        int circles = 0, paths = 0;
        size_t j = i + 1;
        for (; j < t.size() && !(t[j].end && t[j].name == "svg"); j++) {
            if (!t[j].tag || t[j].end) continue;
            circles += t[j].name == "circle";
            paths += t[j].name == "path";
            if (t[j].name == "text") {
                ASSERT_FALSE(t[j + 1].tag);
                (t[j].attributes["class"] == "leaf" ? leaves : operators) += t[j + 1].text;
            }
        }
        std::string operands, ops;
        for (char c : expression)
            if (isalnum((unsigned char)c))
                operands += c;
            else if (c != '(' && c != ')')
                ops += c;
        EXPECT_EQ(leaves, operands) << expression;
        EXPECT_EQ(std::multiset<char>(operators.begin(), operators.end()),
                  std::multiset<char>(ops.begin(), ops.end()))
            << expression;
        EXPECT_EQ(circles, int(operands.size() + ops.size())) << expression;
        EXPECT_EQ(paths, circles - 1) << expression;
        i = j;
    }
    EXPECT_EQ(line, tree_lines().size());
    std::vector<std::string> want;
    for (const std::string &l : tree_lines()) want.push_back(engine_tree(l).polish);
    want.push_back("none");
    EXPECT_EQ(polish_lines, want);
    EXPECT_NE(r.out.find("<div class=\"tree-space\"></div>"), std::string::npos)
        << "the refused line's space";
}

// In Markdown the key has the tree sideways in a code block after the
// Polish notation line, which follows the inverse Polish one; the worksheet
// a blank Polish notation line and a frame to draw in, in both formats.
TEST(handout, TheTreeInMarkdownAndTheWorksheetsFrame) {
    for (const std::string &l : tree_lines()) {
        auto key = ipn({"--steps", "--tree", "--no-example"}, l + "\n");
        tree_of want = engine_tree(l);
        std::string after = "Polish notation: `" + want.polish +
                            "`\n\nThe expression tree:\n\n```\n" + want.sideways + "```\n";
        size_t inverse = key.out.find("Inverse Polish notation: `");
        ASSERT_NE(inverse, std::string::npos) << key.out;
        EXPECT_EQ(key.out.find(after), key.out.find('\n', inverse) + 2) << key.out;
    }
    auto md = ipn({"--worksheet", "--tree", "--no-example"}, "a+b\n");
    EXPECT_NE(md.out.find("Polish notation: ____"), std::string::npos) << md.out;
    EXPECT_NE(md.out.find("```\n+-----"), std::string::npos) << md.out;
    auto html = ipn({"--worksheet", "--tree", "--no-example", "--format", "html"}, "a+b\n");
    EXPECT_EQ(html_fault(html.out), "");
    EXPECT_NE(html.out.find("<div class=\"tree-space\"></div>"), std::string::npos);
    EXPECT_EQ(html.out.find("<svg"), std::string::npos) << "nothing of the answer";
    EXPECT_EQ(html.out.find("+ab"), std::string::npos) << "nothing of the answer";
}

// The text of a document is the document's own: markup in a title or in a
// line is shown, never taken for markup.
TEST(handout_html, TextIsEscapedAndBytesShowAsEscapes) {
    auto r = ipn({"--steps", "--format", "html", "--title", "<b>A & B</b> \"x\" \xC3\x9C\xff"},
                 "\xC3\xA9+a\na<b\n");
    EXPECT_NE(r.out.find("<h1>&lt;b&gt;A &amp; B&lt;/b&gt; &quot;x&quot; \xC3\x9C\\xFF</h1>"),
              std::string::npos)
        << "a valid UTF-8 character of the title is kept, a byte that is not is shown";
    auto e = html_exercises(r.out);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].heading, "Exercise 1: \\xC3\\xA9+a");
    EXPECT_EQ(e[1].heading, "Exercise 2: a<b");
    // The caret stands under the whole escape of the byte at fault.
    const std::vector<std::string> block = {"\\xC3\\xA9+a#", "^^^^"};
    EXPECT_NE(std::search(e[0].lines.begin(), e[0].lines.end(), block.begin(), block.end()),
              e[0].lines.end());
    // Past the title, nothing but ASCII and no byte shown as '?'.
    std::string body = r.out.substr(r.out.find("</h1>"));
    for (unsigned char c : body) EXPECT_LT(c, 128) << "a raw byte";
    EXPECT_EQ(body.find('?'), std::string::npos);
}

// ---- Printed ---------------------------------------------------------------

// Where a word of a printed page stands, in points from its top.
struct word {
    int page;
    double top, bottom;
    std::string text;
};

// A document printed: its pages' words, in the order they were printed,
// which is the document's, and the line at the foot of each page.
struct printed {
    bool made = false;
    std::string why_not; // when not made
    int pages = 0;
    double page_height = 0;
    std::vector<word> words;
    std::vector<std::string> feet; // of each page, its words with a blank between
};

// A document to print: its HTML, on paper of the size given (a CSS page
// size, "A4" or "letter").
struct to_print {
    const std::string *html;
    std::string paper;
};

// The words of every page of the PDF file, read back with pdftotext.
printed read_pdf(const std::string &pdftotext, const std::string &pdf) {
    printed p;
    auto boxes = run_tool({pdftotext, "-raw", "-bbox", pdf, "-"});
    // The number of the attribute name="..." of the line, or -1.
    auto number = [](const std::string &line, const std::string &name) {
        size_t at = line.find(" " + name + "=\"");
        return at == std::string::npos ? -1.0 : std::stod(line.substr(at + name.size() + 3));
    };
    std::stringstream lines(boxes.out);
    for (std::string l; std::getline(lines, l);) {
        if (l.find("<page ") != std::string::npos) {
            p.pages++;
            p.page_height = number(l, "height");
            p.feet.emplace_back();
        } else if (l.find("<word ") != std::string::npos) {
            size_t from = l.find('>') + 1, to = l.find("</word>");
            if (to == std::string::npos) continue;
            word w = {p.pages, number(l, "yMin"), number(l, "yMax"), l.substr(from, to - from)};
            // The foot of the page: in its bottom margin, 13 mm high.
            if (w.top > p.page_height - 36) {
                std::string &foot = p.feet.back();
                foot += (foot.empty() ? "" : " ") + w.text;
            } else {
                p.words.push_back(w);
            }
        }
    }
    p.made = p.pages > 0;
    if (!p.made) p.why_not = "pdftotext read no page";
    return p;
}

// Prints each document with the browser, as a teacher would from it, and
// reads the words of every page back. One browser prints them all where
// node and the page tests' packages are there (a browser started for each
// costs about twice the time); else, or with furniture, the browser's own
// command line prints each, with furniture its own header and footer on,
// as its print dialog has them.
std::vector<printed> print_all(const std::vector<to_print> &docs, bool furniture = false) {
    std::vector<printed> all(docs.size());
    std::string browser = on_path("chromium");
    if (browser.empty()) browser = on_path("chromium-browser");
    std::string pdftotext = on_path("pdftotext");
    if (browser.empty() || pdftotext.empty()) {
        for (auto &p : all)
            p.why_not = "needs chromium and pdftotext (apt-get install chromium poppler-utils)";
        return all;
    }
    scratch_folder s;
    std::vector<std::string> pages, pdfs;
    for (size_t i = 0; i < docs.size(); i++) {
        // The paper's size is the printer's: here it is set as a printer would.
        std::string sized = *docs[i].html;
        size_t style = sized.find("<style>");
        if (style != std::string::npos)
            sized.insert(style + 7, "@page { size: " + docs[i].paper + "; }\n");
        pages.push_back(s.file("handout" + std::to_string(i) + ".html", sized));
        pdfs.push_back(s / ("handout" + std::to_string(i) + ".pdf"));
    }
    std::string node = on_path("node");
    tool_result made;
    if (!furniture && !node.empty() && access(PAGE_PACKAGES, R_OK) == 0) {
        std::vector<std::string> args = {node, PRINT_SCRIPT};
        for (size_t i = 0; i < docs.size(); i++) args.push_back(pages[i] + "=" + pdfs[i]);
        made = run_tool(args);
    } else {
        mkdir((s / "profile").c_str(), 0700);
        for (size_t i = 0; i < docs.size(); i++) {
            std::vector<std::string> args = {browser,
                                             "--headless",
                                             "--disable-gpu",
                                             "--no-first-run",
                                             "--disable-background-networking",
                                             "--disable-component-update",
                                             "--disable-sync",
                                             "--user-data-dir=" + (s / "profile"),
                                             "--no-pdf-header-footer",
                                             "--print-to-pdf=" + pdfs[i],
                                             "file://" + pages[i]};
            // The browser's sandbox cannot start as root.
            if (geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");
            if (furniture)
                args.erase(std::find(args.begin(), args.end(), "--no-pdf-header-footer"));
            made = run_tool(args);
            if (made.status != 0) break;
        }
    }
    for (size_t i = 0; i < docs.size(); i++) {
        if (access(pdfs[i].c_str(), R_OK) != 0)
            all[i].why_not = "the browser printed nothing: " + made.err.substr(0, 2000);
        else
            all[i] = read_pdf(pdftotext, pdfs[i]);
    }
    return all;
}

// Where an exercise landed: the page and height of its heading, and of the
// lowest of its words on its last page.
struct placed {
    int first_page, last_page;
    double top, bottom;
    // With its evaluation, where that part begins, and where the part
    // before it ends; 0 without.
    int evaluation_page = 0, conversion_last_page = 0;
    double evaluation_top = 0, conversion_bottom = 0;
    bool table_under_heading = false; // the table's heading row on the heading's page
};

// Each exercise of a printed handout, from its heading "Exercise N:" to
// the last word before the next heading.
std::vector<placed> exercises_printed(const printed &p) {
    std::vector<placed> all;
    for (size_t i = 0; i < p.words.size(); i++) {
        const word &w = p.words[i];
        bool heading = w.text == "Exercise" && i + 1 < p.words.size() &&
                       p.words[i + 1].text == std::to_string(all.size() + 1) + ":";
        bool evaluation = w.text == "The" && i + 3 < p.words.size() &&
                          p.words[i + 3].text == "back" && p.words[i + 2].text == "read";
        if (heading) {
            all.push_back({w.page, w.page, w.top, w.bottom});
        } else if (evaluation && !all.empty()) {
            placed &e = all.back();
            e.conversion_last_page = e.last_page, e.conversion_bottom = e.bottom;
            e.evaluation_page = e.last_page = w.page, e.evaluation_top = w.top;
            e.bottom = w.bottom;
        } else if (!all.empty()) {
            placed &e = all.back();
            if (w.text == "step" && w.page == e.first_page) e.table_under_heading = true;
            if (w.page > e.last_page) e.last_page = w.page, e.bottom = 0;
            e.bottom = std::max(e.bottom, w.bottom);
        }
    }
    return all;
}

// Whether each exercise of a handout is marked long, to go on over a page.
std::vector<bool> long_ones(const std::string &html) {
    std::vector<bool> marked;
    for (size_t at = 0; (at = html.find("<section class=\"exercise", at)) != std::string::npos;
         at++)
        marked.push_back(html.compare(at + 24, 6, " long\"") == 0);
    return marked;
}

// A set of exercises of every size, for the printed pages: the examples,
// which hold conversions of more than a page, and exercises made here, of
// lengths up to 25 symbols, whose tables take from a tenth of a page to a
// whole page.
struct print_case {
    std::string name;
    std::vector<std::string> key_args, sheet_args;
};

std::vector<print_case> print_cases() {
    std::vector<std::string> made = {"--format", "html", "--exercises", "14",
                                     "--seed",   "2024", "--length",    "5-25"};
    std::vector<std::string> key = {"--steps", "--format", "html"}, sheet = key;
    sheet[0] = "--worksheet";
    key.insert(key.end(), example_files.begin(), example_files.end());
    sheet.insert(sheet.end(), example_files.begin(), example_files.end());
    std::vector<std::string> made_key = made, made_sheet = made;
    made_key.insert(made_key.begin(), "--steps");
    made_sheet.insert(made_sheet.begin(), "--worksheet");
    return {{"the examples", key, sheet}, {"exercises made here", made_key, made_sheet}};
}

// Printed on A4 and on Letter, the key and the worksheet of each set: no
// table of a short exercise is split across two pages, a long one begins
// where the page has room rather than on a page of its own, and an exercise
// goes on the next page only when it would not fit on the page before.
TEST(handout_print, NoShortExerciseIsSplitAndEveryPageHoldsWhatFits) {
    for (const auto &c : print_cases()) {
        auto key = ipn(c.key_args), sheet = ipn(c.sheet_args);
        ASSERT_EQ(key.status, 0);
        ASSERT_EQ(sheet.status, 0);
        std::vector<bool> marked_long = long_ones(key.out);
        std::vector<to_print> docs;
        for (const char *paper : {"A4", "letter"})
            for (const auto *doc : {&key, &sheet}) docs.push_back({&doc->out, paper});
        std::vector<printed> prints = print_all(docs);
        for (size_t d = 0; d < docs.size(); d++) {
            const printed &p = prints[d];
            SCOPED_TRACE(c.name + (docs[d].html == &key.out ? ", key on " : ", worksheet on ") +
                         docs[d].paper);
            if (!p.made) GTEST_SKIP() << p.why_not;
            auto placed = exercises_printed(p);
            ASSERT_EQ(placed.size(), marked_long.size());
            // The lowest any text comes on a page: where the page ends.
            double bottom = 0;
            for (const word &w : p.words) bottom = std::max(bottom, w.bottom);
            for (size_t i = 0; i < placed.size(); i++) {
                SCOPED_TRACE("exercise " + std::to_string(i + 1));
                bool short_one = !marked_long[i];
                if (short_one) { EXPECT_EQ(placed[i].first_page, placed[i].last_page); }
                if (i == 0) continue;
                const auto &before = placed[i - 1];
                if (placed[i].first_page == before.last_page) continue;
                // On a new page: there was no room left for it, or for
                // a long one, for its heading and a few rows. Below the
                // last words of an exercise are at most the blank of a
                // reason and the margin; an exercise takes the room from
                // its heading to the next one's, or its words and those.
                const double below_words = 60;
                double left = bottom - before.bottom - below_words;
                double needed = 60;
                // The next one beside it, in the other half, does not say.
                if (short_one && i + 1 < placed.size() &&
                    placed[i + 1].first_page == placed[i].last_page &&
                    placed[i + 1].top > placed[i].top)
                    needed = placed[i + 1].top - placed[i].top;
                else if (short_one)
                    needed = placed[i].bottom - placed[i].top + below_words;
                EXPECT_LT(left, needed) << "it would have fitted on page " << before.last_page;
            }
        }
    }
}

// The worksheet has the layout of its key: on either paper each exercise
// begins on the same page and at the same height, as long as no answer of
// the key is longer than its cell; for exercises made here, and for lines
// of every kind that a file holds.
TEST(handout_print, WorksheetAndKeyLandOnTheSamePages) {
    const struct {
        std::vector<std::string> args;
        size_t exercises;
    } cases[] = {
        {{"--format", "html", "--exercises", "8", "--seed", "42"}, 8},
        {{"--format", "html", examples("correct.txt"), examples("errors.txt")}, 17},
    };
    for (const auto &c : cases) {
        std::vector<std::string> key_args = c.args, sheet_args = c.args;
        key_args.insert(key_args.begin(), "--steps");
        sheet_args.insert(sheet_args.begin(), "--worksheet");
        auto key = ipn(key_args), sheet = ipn(sheet_args);
        const char *papers[] = {"A4", "letter"};
        std::vector<printed> prints = print_all({{&key.out, papers[0]},
                                                 {&sheet.out, papers[0]},
                                                 {&key.out, papers[1]},
                                                 {&sheet.out, papers[1]}});
        for (int i = 0; i < 2; i++) {
            SCOPED_TRACE(c.args[2] + " on " + papers[i]);
            const printed &k = prints[2 * i], &s = prints[2 * i + 1];
            if (!k.made || !s.made) GTEST_SKIP() << k.why_not << s.why_not;
            EXPECT_EQ(k.pages, s.pages);
            auto in_key = exercises_printed(k), in_sheet = exercises_printed(s);
            ASSERT_EQ(in_key.size(), c.exercises);
            ASSERT_EQ(in_sheet.size(), c.exercises);
            for (size_t e = 0; e < c.exercises; e++) {
                EXPECT_EQ(in_key[e].first_page, in_sheet[e].first_page) << "exercise " << e + 1;
                EXPECT_NEAR(in_key[e].top, in_sheet[e].top, 1.0) << "exercise " << e + 1;
            }
        }
    }
}

// The words at the foot of each page: "page N of M", and nothing else
// there, nor a header of the browser's own.
void expect_page_numbers(const printed &p) {
    ASSERT_EQ(p.feet.size(), size_t(p.pages));
    for (int i = 0; i < p.pages; i++)
        EXPECT_EQ(p.feet[size_t(i)],
                  "page " + std::to_string(i + 1) + " of " + std::to_string(p.pages));
    // The browser's header would name the document by its title.
    for (const word &w : p.words) EXPECT_TRUE(w.text != "(worksheet)" && w.text != "key)");
}

// The height of the page's text: from the highest of its words to the
// lowest, on any page.
std::pair<double, double> text_area(const printed &p) {
    double top = p.page_height, bottom = 0;
    for (const word &w : p.words) top = std::min(top, w.top), bottom = std::max(bottom, w.bottom);
    return {top, bottom};
}

// At every length, with and without the evaluation, on A4 and on Letter:
// the key and the worksheet have as many pages and each exercise begins on
// the same page of both, since the worksheet's cells have the room the
// key's answers take; an exercise is split over pages only where it is
// taller than a page, with its evaluation between its two tables where
// each fits, and never between a heading and its table; every page is
// numbered.
// The sets of exercises a test prints: their lengths, each alone and with
// the option given ("--evaluate", or "--tree": the tree drawn on the key
// takes the room left for it on the sheet). Shared out over three tests,
// of about the same work, that print side by side.
struct paired_sets {
    const char *name;
    std::vector<std::pair<const char *, const char *>> sets; // length, option or ""
};
struct handout_print_pairs : ::testing::TestWithParam<paired_sets> {};
INSTANTIATE_TEST_SUITE_P(
    lengths, handout_print_pairs,
    ::testing::Values(paired_sets{"short", {{"5-10", ""}, {"5-10", "--evaluate"}, {"9-25", ""},
                                            {"9-25", "--evaluate"}, {"9-25", "--tree"}}},
                      paired_sets{"middle", {{"30-50", ""}, {"30-50", "--evaluate"},
                                             {"30-50", "--tree"}}},
                      paired_sets{"long", {{"60-77", ""}, {"60-77", "--evaluate"}}}),
    [](const auto &each) { return std::string(each.param.name); });

TEST_P(handout_print_pairs, SheetAndKeyPairAtEveryLength) {
    struct made {
        std::string name;
        outcome key, sheet;
    };
    std::vector<made> sets;
    for (const auto &[length, option] : GetParam().sets) {
        std::vector<std::string> args = {"--format", "html", "--exercises", "6",
                                         "--seed",   "11",   "--length",    length};
        if (*option) args.push_back(option);
        std::vector<std::string> key = args, sheet = args;
        key.insert(key.begin(), "--steps");
        sheet.insert(sheet.begin(), "--worksheet");
        sets.push_back({command_line(args), ipn(key), ipn(sheet)});
    }
    std::vector<to_print> docs;
    for (const auto &set : sets)
        for (const char *paper : {"A4", "letter"})
            docs.insert(docs.end(), {{&set.key.out, paper}, {&set.sheet.out, paper}});
    std::vector<printed> prints = print_all(docs);
    for (size_t d = 0; d < docs.size(); d += 2) {
        const printed &k = prints[d], &s = prints[d + 1];
        SCOPED_TRACE(sets[d / 4].name + " on " + docs[d].paper);
        if (!k.made || !s.made) GTEST_SKIP() << k.why_not << s.why_not;
        EXPECT_EQ(k.pages, s.pages);
        auto in_key = exercises_printed(k), in_sheet = exercises_printed(s);
        ASSERT_EQ(in_key.size(), 6u);
        ASSERT_EQ(in_sheet.size(), 6u);
        // The sheet's space for the tree holds no words to find its page by.
        const bool tree = sets[d / 4].name.find("--tree") != std::string::npos;
        for (size_t e = 0; e < 6; e++) {
            EXPECT_EQ(in_key[e].first_page, in_sheet[e].first_page) << "exercise " << e + 1;
            if (!tree) {
                EXPECT_EQ(in_key[e].last_page, in_sheet[e].last_page) << "exercise " << e + 1;
            }
        }
        for (const printed *p : {&k, &s}) {
            expect_page_numbers(*p);
            // A split exercise is taller than the page's text: from its
            // heading to the foot of its first page, the pages between, and
            // from the top of its last page to its last words.
            // So is a split table of one with its evaluation: the page
            // breaks between the two where each fits.
            auto [top, bottom] = text_area(*p);
            auto expect_taller = [&, top = top, bottom = bottom](int first, double from, int last,
                                                                 double to, const char *what) {
                if (first == last) return;
                double height = (bottom - from) + (to - top) + (last - first - 1) * (bottom - top);
                EXPECT_GT(height, bottom - top - 20)
                    << what << " split on page " << first << ", though it fits on one";
            };
            for (const placed &e : exercises_printed(*p)) {
                EXPECT_TRUE(e.table_under_heading) << "a heading alone on page " << e.first_page;
                expect_taller(e.first_page, e.top, e.last_page, e.bottom, "an exercise");
                if (e.evaluation_page == 0) continue;
                expect_taller(e.first_page, e.top, e.conversion_last_page, e.conversion_bottom,
                              "a conversion");
                expect_taller(e.evaluation_page, e.evaluation_top, e.last_page, e.bottom,
                              "an evaluation");
            }
        }
    }
}

// Forty exercises of the default length take at most 25 pages, key and
// worksheet alike, on either paper: short ones go side by side, and the
// rows are no higher than handwriting needs.
TEST(handout_print, FortyExercisesWithinTwentyFivePages) {
    const std::vector<std::string> set = {"--format", "html", "--exercises", "40", "--seed", "7"};
    std::vector<std::string> key_args = set, sheet_args = set;
    key_args.insert(key_args.begin(), "--steps");
    sheet_args.insert(sheet_args.begin(), "--worksheet");
    auto key = ipn(key_args), sheet = ipn(sheet_args);
    std::vector<printed> prints = print_all(
        {{&key.out, "A4"}, {&sheet.out, "A4"}, {&key.out, "letter"}, {&sheet.out, "letter"}});
    for (size_t d = 0; d < prints.size(); d++) {
        const printed &p = prints[d];
        SCOPED_TRACE(std::string(d % 2 ? "worksheet" : "key") + (d < 2 ? " on A4" : " on Letter"));
        if (!p.made) GTEST_SKIP() << p.why_not;
        EXPECT_LE(p.pages, 25);
        EXPECT_EQ(exercises_printed(p).size(), 40u);
        expect_page_numbers(p);
    }
    EXPECT_EQ(prints[0].pages, prints[1].pages);
    EXPECT_EQ(prints[2].pages, prints[3].pages);
}

// Printed as the browser's print dialog has it, with its own header and
// footer on: the page's numbers stand at its foot, and the browser's date,
// title and address nowhere.
TEST(handout_print, TheBrowsersOwnHeaderAndFooterStayOff) {
    auto sheet = ipn({"--worksheet", "--format", "html", "--exercises", "3", "--seed", "1"});
    std::vector<printed> prints = print_all({{&sheet.out, "A4"}}, true);
    if (!prints[0].made) GTEST_SKIP() << prints[0].why_not;
    expect_page_numbers(prints[0]);
    for (const word &w : prints[0].words) EXPECT_EQ(w.text.find("file:"), std::string::npos);
}

// A title without a blank wraps on the page rather than make the page wider,
// which printing would shrink whole: the words below it print as large as
// under a short title.
TEST(handout_print, ALongTitleWrapsInsteadOfShrinkingThePage) {
    auto short_title = ipn({"--worksheet", "--format", "html"}, "a+b\n");
    auto long_title =
        ipn({"--worksheet", "--format", "html", "--title", std::string(200, 'W')}, "a+b\n");
    std::vector<printed> prints = print_all({{&short_title.out, "A4"}, {&long_title.out, "A4"}});
    if (!prints[0].made || !prints[1].made) GTEST_SKIP() << prints[0].why_not;
    auto height_of = [](const printed &p, const std::string &text) {
        for (const word &w : p.words)
            if (w.text == text) return w.bottom - w.top;
        return 0.0;
    };
    double shown = height_of(prints[0], "Priorities");
    ASSERT_GT(shown, 0);
    EXPECT_NEAR(height_of(prints[1], "Priorities"), shown, 0.2);
}

// A long exercise that goes on over a page repeats its heading at the top
// of the next: "Exercise N, continued", above the table's heading row.
TEST(handout_print, AContinuedExerciseRepeatsItsHeading) {
    for (const char *kind : {"--steps", "--worksheet"}) {
        SCOPED_TRACE(kind);
        auto doc = ipn({kind, "--format", "html", "--no-example", examples("long.txt")});
        ASSERT_EQ(doc.status, 0);
        std::vector<printed> prints = print_all({{&doc.out, "A4"}});
        const printed &p = prints[0];
        if (!p.made) GTEST_SKIP() << p.why_not;
        ASSERT_GT(p.pages, 1);
        std::string exercise; // the number of the last exercise begun
        int continued = 0;
        for (size_t i = 0; i + 2 < p.words.size(); i++) {
            const word &w = p.words[i];
            bool first_of_page = i == 0 || p.words[i - 1].page != w.page;
            if (w.text == "Exercise" && p.words[i + 1].text.back() == ':')
                exercise = p.words[i + 1].text.substr(0, p.words[i + 1].text.size() - 1);
            if (first_of_page && w.page > 1 && p.words[i + 2].text == "continued") {
                EXPECT_EQ(w.text, "Exercise") << "page " << w.page;
                EXPECT_EQ(p.words[i + 1].text, exercise + ",") << "page " << w.page;
                continued++;
            }
        }
        EXPECT_GT(continued, 0) << "the long examples go on over a page";
    }
}

// ---- Worksheet and key -----------------------------------------------------

// For each format, the worksheet and the key of the same lines have the same
// exercises in the same order, with the same rows, the step and the symbol
// read filled on both; on the worksheet every answer is blank and none of
// the key's answers is anywhere in it.
TEST(handout, WorksheetAndKeyPair) {
    for (const char *format : {"html", "markdown"}) {
        SCOPED_TRACE(format);
        std::vector<std::string> key_args = {"--steps", "--format", format, "--no-example"};
        key_args.insert(key_args.end(), example_files.begin(), example_files.end());
        std::vector<std::string> sheet_args = key_args;
        sheet_args[0] = "--worksheet";
        auto key = ipn(key_args), sheet = ipn(sheet_args);
        ASSERT_EQ(key.status, 0);
        ASSERT_EQ(sheet.status, 0);
        auto read = std::string(format) == "html" ? html_exercises : markdown_exercises;
        auto k = read(key.out), s = read(sheet.out);
        ASSERT_EQ(k.size(), 20u) << "a line of each example file, blank lines aside";
        ASSERT_EQ(s.size(), k.size());
        int converted = 0, refused = 0;
        for (size_t i = 0; i < k.size(); i++) {
            SCOPED_TRACE(k[i].heading);
            EXPECT_EQ(s[i].heading, k[i].heading);
            EXPECT_EQ(k[i].heading.rfind("Exercise " + std::to_string(i + 1) + ": ", 0), 0u);
            ASSERT_EQ(s[i].rows.size(), k[i].rows.size());
            bool refused_line = k[i].result == "Inverse Polish notation: none";
            for (size_t r = 0; r < k[i].rows.size(); r++) {
                ASSERT_EQ(k[i].rows[r].size(), 5u);
                ASSERT_EQ(s[i].rows[r].size(), 5u);
                EXPECT_EQ(s[i].rows[r][0], std::to_string(r + 1));
                EXPECT_EQ(s[i].rows[r][0], k[i].rows[r][0]);
                EXPECT_EQ(k[i].rows[r][1] == "", refused_line);
                EXPECT_EQ(k[i].rows[r][2] == "", refused_line);
                EXPECT_EQ(k[i].rows[r][3] == "", refused_line);
                for (int cell : {1, 2, 3, 4}) EXPECT_EQ(s[i].rows[r][size_t(cell)], "");
            }
            // A line refused and a line converted look alike on the
            // worksheet: the same lines but the expression to mark.
            auto but_marked = [](const exercise_shown &e) {
                // Every line but the expression, which the heading holds.
                std::vector<std::string> l;
                for (const auto &x : e.lines) {
                    bool marker = !x.empty() && x.back() == '#';
                    std::string expression = marker ? x.substr(0, x.size() - 1) : x;
                    if (x.empty() || e.heading.find(expression) == std::string::npos)
                        l.push_back(x);
                }
                return l;
            };
            EXPECT_EQ(but_marked(s[i]), but_marked(s[0]));
            EXPECT_TRUE(s[i].result_blank);
            EXPECT_EQ(s[i].result.find_first_not_of("_ ", 24), std::string::npos) << s[i].result;
            if (k[i].result != "Inverse Polish notation: none") {
                converted++;
                EXPECT_EQ(k[i].result, "Inverse Polish notation: " + k[i].rows.back()[4]);
            } else {
                refused++;
                // The key says what is wrong and why; the worksheet asks.
                EXPECT_EQ(k[i].lines.size(), s[i].lines.size());
                for (const auto &l : k[i].lines) {
                    bool answer = (l.rfind("Error: ", 0) == 0 && l != "Error: none.") ||
                                  l.rfind("Refused: Error", 0) == 0 ||
                                  l.find('^') != std::string::npos;
                    if (answer) {
                        EXPECT_EQ(std::find(s[i].lines.begin(), s[i].lines.end(), l),
                                  s[i].lines.end())
                            << l;
                    }
                }
            }
        }
        EXPECT_EQ(converted, 14);
        EXPECT_EQ(refused, 6);
        EXPECT_EQ(sheet.out.find("Error "), std::string::npos);
        EXPECT_EQ(sheet.out.find("to the tape ("), std::string::npos);
        EXPECT_NE(sheet.out.find("Name:"), std::string::npos);
        EXPECT_NE(sheet.out.find("Date:"), std::string::npos);
        EXPECT_NE(sheet.out.find("Class:"), std::string::npos);
        EXPECT_NE(sheet.out.find("Score:"), std::string::npos);
        EXPECT_EQ(key.out.find("Score:"), std::string::npos);
        EXPECT_EQ(key.out.find("Name:"), std::string::npos);
        EXPECT_NE(key.out.find("Answer key"), std::string::npos);
    }
}

// One worked example opens the exercises, the same on the worksheet as on
// the key: every answer filled in, headed as the example and not numbered;
// --no-example leaves it out, and means nothing without a handout.
TEST(handout, AWorkedExampleUnlessNoExample) {
    for (const char *format : {"html", "markdown"}) {
        SCOPED_TRACE(format);
        auto key = ipn({"--steps", "--format", format}, "a+b\n");
        auto sheet = ipn({"--worksheet", "--format", format}, "a+b\n");
        auto bare = ipn({"--worksheet", "--format", format, "--no-example"}, "a+b\n");
        // The example's part of a document: from its heading to the first
        // exercise's.
        auto example_of = [](const std::string &doc) {
            size_t from = doc.find("Example: "), to = doc.find("Exercise 1: ");
            return from < to && to != std::string::npos ? doc.substr(from, to - from) : "";
        };
        std::string example = example_of(sheet.out);
        ASSERT_NE(example, "") << sheet.out;
        EXPECT_EQ(example, example_of(key.out));
        for (const char *filled : {"2+3*4", "pop * to the tape (0 ", "234*+"})
            EXPECT_NE(example.find(filled), std::string::npos) << filled;
        EXPECT_EQ(bare.out.find("Example"), std::string::npos);
        EXPECT_EQ(bare.out.find("2+3*4"), std::string::npos);
        auto read = std::string(format) == "html" ? html_exercises : markdown_exercises;
        ASSERT_EQ(read(sheet.out).size(), 1u);
        EXPECT_EQ(read(sheet.out)[0].heading, "Exercise 1: a+b");
        EXPECT_EQ(read(sheet.out)[0].rows, read(bare.out)[0].rows);
    }
    auto r = ipn({"--no-example"}, "a\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "ipn: option '--no-example' needs '--steps' or '--worksheet'\nTry 'ipn --help'.\n");
}

// The instructions speak only of what the set holds: a set made here
// without faulty lines has no word of errors, nor room to mark one; with
// them, or from a file, which may hold any line, it has.
TEST(handout, InstructionsSpeakOfWhatTheSetHolds) {
    const struct {
        std::vector<std::string> args;
        bool errors;
    } cases[] = {
        {{"--exercises", "4", "--seed", "1"}, false},
        {{"--exercises", "4", "--seed", "1", "--faulty", "0"}, false},
        {{"--exercises", "4", "--seed", "1", "--faulty", "1"}, true},
        {{examples("correct.txt")}, true},
    };
    for (const auto &c : cases)
        for (const char *kind : {"--worksheet", "--steps"}) {
            std::vector<std::string> args = c.args;
            args.push_back(kind);
            SCOPED_TRACE(command_line(args));
            auto r = ipn(args);
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out.find("has an error, mark it") != std::string::npos, c.errors);
            EXPECT_EQ(r.out.find("\nError: ") != std::string::npos, c.errors);
            if (std::string(kind) == "--worksheet") {
                EXPECT_EQ(r.out.find("mark the error") != std::string::npos, c.errors);
            }
        }
}

// The key's rows say what each action did, naming what moved.
TEST(handout, KeyRowsNameTheSymbols) {
    auto e = html_exercises(ipn({"--steps", "--format", "html"}, "(a+b)*c\n").out);
    ASSERT_EQ(e.size(), 1u);
    const std::vector<std::vector<std::string>> want = {
        {"1", "(", "push ( (6 > 0)", "#(", ""},
        {"2", "a", "a to the tape", "#(", "a"},
        {"3", "+", "push + (2 > 1)", "#(+", "a"},
        {"4", "b", "b to the tape", "#(+", "ab"},
        {"5", ")", "pop + to the tape (1 <= 2)", "#(", "ab+"},
        {"6", ")", "drop ( and )", "#", "ab+"},
        {"7", "*", "push * (3 > 0)", "#*", "ab+"},
        {"8", "c", "c to the tape", "#*", "ab+c"},
        {"9", "#", "pop * to the tape (0 <= 3)", "#", "ab+c*"},
    };
    EXPECT_EQ(e[0].rows, want);
    EXPECT_EQ(e[0].heading, "Exercise 1: (a+b)*c");
    EXPECT_EQ(e[0].result, "Inverse Polish notation: ab+c*");
}

// The table of priorities is the panel's, line for line, with what its
// numbers mean and what they do not decide, in both formats.
TEST(handout, PrioritiesInThePanelsWords) {
    char table[priority_rows][priority_row_max];
    int n = priority_table(table);
    char meaning[priority_meaning_rows][explain_max];
    int m = priority_meaning(meaning);
    char exceptions[priority_exception_rows][explain_max];
    int x = priority_exceptions(exceptions);
    ASSERT_GT(m, 0);
    ASSERT_GT(x, 0);
    for (const char *format : {"html", "markdown"}) {
        SCOPED_TRACE(format);
        std::string doc = ipn({"--worksheet", "--format", format}, "a\n").out;
        std::string block;
        for (int i = 0; i < n; i++) block += std::string(table[i]) + "\n";
        block.pop_back();
        EXPECT_NE(doc.find(block), std::string::npos) << doc;
        std::string shown;
        for (size_t i = 0; i < doc.size(); i++) {
            // The escapes of Markdown taken out.
            bool escape = std::string(format) == "markdown" && doc[i] == '\\' &&
                          i + 1 < doc.size() && ispunct((unsigned char)doc[i + 1]);
            shown += doc[i += escape];
        }
        for (int i = 0; i < m; i++) EXPECT_NE(shown.find(meaning[i]), std::string::npos);
        for (int i = 0; i < x; i++) EXPECT_NE(shown.find(exceptions[i]), std::string::npos);
    }
}

// ---- Exercises made on demand as the lines ---------------------------------

TEST(handout, ExercisesMadeHereAreTheLines) {
    const std::vector<std::string> set = {"--exercises", "8", "--seed", "42"};
    auto lines = ipn(set);
    ASSERT_EQ(lines.status, 0);
    std::vector<std::string> expected;
    std::stringstream l(lines.out);
    for (std::string line; std::getline(l, line);) expected.push_back(line);
    ASSERT_EQ(expected.size(), 8u);
    for (const char *kind : {"--worksheet", "--steps"})
        for (const char *format : {"html", "markdown"}) {
            SCOPED_TRACE(std::string(kind) + " " + format);
            std::vector<std::string> args = set;
            args.insert(args.end(), {kind, "--format", format});
            auto one = ipn(args), two = ipn(args);
            EXPECT_EQ(one.status, 0);
            EXPECT_EQ(one.err, "");
            EXPECT_EQ(one.out, two.out) << "the same seed, the same document";
            auto read = std::string(format) == "html" ? html_exercises : markdown_exercises;
            auto e = read(one.out);
            ASSERT_EQ(e.size(), 8u);
            for (size_t i = 0; i < 8; i++) {
                EXPECT_EQ(e[i].heading, "Exercise " + std::to_string(i + 1) + ": " + expected[i]);
                EXPECT_FALSE(e[i].rows.empty()) << "every line made passes the check";
            }
            // The key says how to make the set again; the student's sheet
            // does not, as that makes its key.
            EXPECT_EQ(one.out.find("ipn --exercises 8 --seed 42 --length 9-25") !=
                          std::string::npos,
                      std::string(kind) == "--steps");
            // Read from a file, the same lines make the same exercises.
            scratch_folder s;
            auto from_file = ipn({kind, "--format", format, s.file("exercises.txt", lines.out)});
            EXPECT_EQ(read(from_file.out).size(), 8u);
            for (size_t i = 0; i < 8; i++) EXPECT_EQ(read(from_file.out)[i].rows, e[i].rows);
        }
}

// Without a seed the set is new each time, and the document names the
// seed it took: that command gives the same document again.
TEST(handout, ASetMadeWithoutASeedCanBeMadeAgain) {
    auto first = ipn({"--steps", "--format", "html", "--exercises", "5", "--length", "7-15"});
    ASSERT_EQ(first.status, 0);
    const std::string command = "ipn --exercises 5 --seed ";
    size_t at = first.out.find(command);
    ASSERT_NE(at, std::string::npos);
    at += command.size();
    std::string seed = first.out.substr(at, first.out.find_first_not_of("0123456789", at) - at);
    ASSERT_FALSE(seed.empty());
    EXPECT_EQ(first.out.compare(at + seed.size(), 14, " --length 7-15"), 0);
    auto again = ipn(
        {"--steps", "--format", "html", "--exercises", "5", "--seed", seed, "--length", "7-15"});
    EXPECT_EQ(again.out, first.out);
    auto other = ipn({"--steps", "--format", "html", "--exercises", "5", "--length", "7-15"});
    EXPECT_NE(other.out, first.out);
}

// Many exercises made here: every one is converted, none refused.
TEST(handout, EveryExerciseMadeHereIsConverted) {
    auto r = ipn({"--steps", "--exercises", "300", "--seed", "9", "--length", "5-77"});
    ASSERT_EQ(r.status, 0);
    auto e = markdown_exercises(r.out);
    ASSERT_EQ(e.size(), 300u);
    for (const auto &x : e) {
        EXPECT_FALSE(x.rows.empty()) << x.heading;
        EXPECT_EQ(x.result.rfind("Inverse Polish notation: ", 0), 0u) << x.heading;
    }
    EXPECT_EQ(r.out.find("Refused:"), std::string::npos);
}

// ---- Edge cases -------------------------------------------------------------

// No exercise at all: a whole document all the same, with its title and
// priorities and a line that says so; from nothing, from blank lines, and
// from no exercise made.
TEST(handout, NoExerciseStillMakesADocument) {
    const struct {
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {{}, ""},
        {{}, "\n \n\t\n"},
        {{"--exercises", "0"}, ""},
    };
    for (const auto &c : cases)
        for (const char *kind : {"--steps", "--worksheet"})
            for (const char *format : {"html", "markdown"}) {
                std::vector<std::string> args = c.args;
                args.insert(args.end(), {kind, "--format", format});
                SCOPED_TRACE(std::string(kind) + " " + format + " " +
                             (c.args.empty() ? "" : "--exercises 0"));
                auto r = ipn(args, c.input);
                EXPECT_EQ(r.status, 0);
                EXPECT_EQ(r.err, "");
                EXPECT_NE(r.out.find("There are no exercises."), std::string::npos);
                EXPECT_NE(r.out.find("Priorities"), std::string::npos);
                EXPECT_NE(r.out.find("Infix to inverse Polish notation"), std::string::npos);
                if (std::string(format) == "html") { EXPECT_EQ(html_fault(r.out), ""); }
            }
    // Standard input on /dev/null, as a teacher would try it.
    int null = open("/dev/null", O_RDONLY);
    auto r = run_with_input(null, nullptr, {"--steps"});
    close(null);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("There are no exercises."), std::string::npos);
}

// A byte that is not printable ASCII shows as \xHH, a backslash as \\, in
// the headings, the code blocks and the reasons: never as '?', never raw.
TEST(handout, BytesOutsideAsciiShowAsEscapes) {
    const std::string input = std::string("\xC3\xA9+a\na\x01+b\n\x7f\na\\b\na\0b\n", 19);
    for (const char *kind : {"--steps", "--worksheet"})
        for (const char *format : {"html", "markdown"}) {
            SCOPED_TRACE(std::string(kind) + " " + format);
            auto r = ipn({kind, "--format", format}, input);
            EXPECT_EQ(r.status, 0);
            auto read = std::string(format) == "html" ? html_exercises : markdown_exercises;
            auto e = read(r.out);
            ASSERT_EQ(e.size(), 5u);
            EXPECT_EQ(e[0].heading, "Exercise 1: \\xC3\\xA9+a");
            EXPECT_EQ(e[1].heading, "Exercise 2: a\\x01+b");
            EXPECT_EQ(e[2].heading, "Exercise 3: \\x7F");
            EXPECT_EQ(e[3].heading, "Exercise 4: a\\\\b");
            EXPECT_EQ(e[4].heading, "Exercise 5: a\\x00b") << "a NUL as it was, not as it is kept";
            for (unsigned char c : r.out) {
                EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127)) << "a raw byte " << int(c);
            }
            for (const auto &x : e)
                for (const auto &l : x.lines) EXPECT_EQ(l.find('?'), std::string::npos) << l;
        }
}

// Files as a teacher's editor saves them: a byte-order mark before the
// first line is not part of it; a file of UTF-16 is refused with what to
// do, and the others still make the document, which ends with status 1.
TEST(handout, FilesWithByteOrderMarks) {
    scratch_folder s;
    std::string bom = s.file("bom.txt", "\xEF\xBB\xBF(a+b)*c\r\na+\r\n");
    std::string utf16 = s.file("utf16.txt", std::string("\xFF\xFE(\0a\0+\0b\0)\0\r\0\n\0", 16));
    std::string plain = s.file("plain.txt", "(a+b)*c\na+\n");
    for (const char *kind : {"--steps", "--worksheet"}) {
        SCOPED_TRACE(kind);
        auto with_mark = ipn({kind, bom}), without = ipn({kind, plain});
        EXPECT_EQ(with_mark.status, 0);
        EXPECT_EQ(with_mark.out, without.out);
        auto r = ipn({kind, utf16, plain});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "ipn: " + utf16 +
                             ": the file is UTF-16 text, which is not read: save it as UTF-8 (or "
                             "ASCII) text\n");
        EXPECT_EQ(r.out, without.out);
    }
}

// A file that cannot be read is reported and the others still make the
// document, which ends with status 1.
TEST(handout, AFileThatCannotBeReadLeavesTheOthers) {
    scratch_folder s;
    std::string one = s.file("one.txt", "a+b\n"), two = s.file("two.txt", "c*d\n");
    for (const char *format : {"html", "markdown"}) {
        SCOPED_TRACE(format);
        auto r = ipn({"--worksheet", "--format", format, one, s / "missing", two});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "ipn: " + (s / "missing") + ": No such file or directory\n");
        auto read = std::string(format) == "html" ? html_exercises : markdown_exercises;
        auto e = read(r.out);
        ASSERT_EQ(e.size(), 2u);
        EXPECT_EQ(e[0].heading, "Exercise 1: a+b");
        EXPECT_EQ(e[1].heading, "Exercise 2: c*d");
        if (std::string(format) == "html") { EXPECT_EQ(html_fault(r.out), ""); }
    }
}

// An output that cannot be written ends with status 1 and a message; a
// reader that goes early ends it quietly.
TEST(handout, OutputThatCannotBeWritten) {
    for (const char *kind : {"--steps", "--worksheet"})
        for (const char *format : {"html", "markdown"}) {
            SCOPED_TRACE(std::string(kind) + " " + format);
            auto full = run_program("a+b\n", "/dev/full", {kind, "--format", format});
            EXPECT_EQ(full.status, 1);
            EXPECT_EQ(full.err, "ipn: cannot write the output: No space left on device\n");
            auto closed = run_program("a+b\n", "", {kind, "--format", format});
            EXPECT_EQ(closed.status, 1);
            EXPECT_EQ(closed.err, "ipn: cannot write the output: Bad file descriptor\n");
        }
    // A reader that has already gone: the program ends quietly, with 0.
    auto gone =
        run_reader_gone({"--steps", "--format", "html", "--exercises", "1000", "--seed", "1"});
    EXPECT_EQ(gone.status, 0);
    EXPECT_EQ(gone.err, "");
}

// ---- The command line --------------------------------------------------------

// s n times over.
std::string repeated(const std::string &s, int n) {
    std::string r;
    for (int i = 0; i < n; i++) r += s;
    return r;
}

TEST(handout, OptionsThatDoNotGoTogetherAreUsageErrors) {
    const std::string try_help = "Try 'ipn --help'.\n";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--steps", "--format", "pdf"},
         "ipn: invalid argument 'pdf' for '--format': html or markdown\n"},
        {{"--steps", "--format", ""},
         "ipn: invalid argument '' for '--format': html or markdown\n"},
        {{"--steps", "--format", "HTML"},
         "ipn: invalid argument 'HTML' for '--format': html or markdown\n"},
        {{"--format", "html"}, "ipn: option '--format' needs '--steps' or '--worksheet'\n"},
        {{"--title", "x"}, "ipn: option '--title' needs '--steps' or '--worksheet'\n"},
        {{"--steps", "--title", ""},
         "ipn: invalid argument '' for '--title': a handout needs a title\n"},
        {{"--steps", "--title", std::string(201, 't')},
         "ipn: invalid argument '" + std::string(40, 't') +
             "...' for '--title': at most 200 bytes\n"},
        {{"--steps", "--title", std::string(10000, 't')},
         "ipn: invalid argument '" + std::string(40, 't') +
             "...' for '--title': at most 200 bytes\n"},
        // Cut short at the start of a character.
        {{"--steps", "--title", "t" + repeated("\xC3\xA9", 150)},
         "ipn: invalid argument 't" + repeated("\xC3\xA9", 19) +
             "...' for '--title': at most 200 bytes\n"},
        // What only the screens do.
        {{"--steps", "--practice"}, "ipn: option '--practice' does nothing with '--steps'\n"},
        {{"--worksheet", "--play", "2"}, "ipn: option '--play' does nothing with '--worksheet'\n"},
        {{"--steps", "--explain"}, "ipn: option '--explain' does nothing with '--steps'\n"},
        {{"--no-panel", "--worksheet"},
         "ipn: option '--no-panel' does nothing with '--worksheet'\n"},
        {{"--steps", "--worksheet"},
         "ipn: options '--steps' and '--worksheet' do not go together\n"},
        {{"--worksheet", "--exercises", "2", "f"},
         "ipn: option '--exercises' reads no FILE, but 'f' was given\n"},
    };
    for (const auto &c : cases) {
        std::string line;
        for (const auto &a : c.args) line.append(" ").append(a, 0, 20);
        SCOPED_TRACE("ipn" + line);
        auto r = ipn(c.args, "a\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err + try_help);
    }
    // A title of 200 bytes is taken whole.
    auto r = ipn({"--steps", "--format", "html", "--title", std::string(200, 't')}, "a\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("<h1>" + std::string(200, 't') + "</h1>"), std::string::npos);
    auto help = ipn({"--help"});
    for (const char *part : {"  --worksheet ", "  --format=FORMAT ", "  --title=TEXT "})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
}

// ---- Markdown for a renderer -----------------------------------------------

// A renderer with pipe tables and a title block takes the Markdown without
// a warning, finds its title, and makes a table of each conversion with a
// row per action.
TEST(handout_markdown, ARendererTakesItWithoutWarning) {
    std::string pandoc = on_path("pandoc");
    if (pandoc.empty()) GTEST_SKIP() << "needs pandoc (apt-get install pandoc)";
    for (const char *kind : {"--steps", "--worksheet"})
        for (bool empty : {false, true}) {
            SCOPED_TRACE(std::string(kind) + (empty ? " of nothing" : " of the examples"));
            std::vector<std::string> args = {kind, "--no-example", "--title",
                                             "Week 3: *stacks* & 'queues'"};
            if (!empty) args.insert(args.end(), example_files.begin(), example_files.end());
            auto md = ipn(args);
            ASSERT_EQ(md.status, 0);
            auto html = run_tool({pandoc, "-s", "-f", "markdown", "-t", "html"}, md.out);
            EXPECT_EQ(html.status, 0);
            EXPECT_EQ(html.err, "") << "a warning";
            EXPECT_NE(html.out.find("<title>Week 3: *stacks* &amp; ‘queues’</title>"),
                      std::string::npos)
                << html.out.substr(0, 600);
            auto exercises = markdown_exercises(md.out);
            size_t tables = 0, rows = 0;
            for (const auto &e : exercises) {
                tables += !e.rows.empty();
                rows += e.rows.size();
            }
            EXPECT_EQ(tables, empty ? 0u : 20u) << "a line refused has its table too";
            size_t tables_rendered = 0, rows_rendered = 0;
            for (size_t at = 0; (at = html.out.find("<table", at)) != std::string::npos; at++)
                tables_rendered++;
            for (size_t at = 0; (at = html.out.find("<tr class=\"", at)) != std::string::npos; at++)
                rows_rendered++;
            EXPECT_EQ(tables_rendered, tables);
            EXPECT_EQ(rows_rendered, rows + tables) << "a row per action and the heading row";
        }
}

// Markdown that reads as text: the bars of each table line up, so that the
// columns stand in a plain viewer as they do rendered, and a character is
// escaped only where it could start markup, so "pop * to the tape (0 <= 3)"
// reads as it is; a renderer makes no emphasis, superscript, subscript,
// strikeout or tag of any of it.
TEST(handout_markdown, ColumnsLineUpAndEscapesOnlyWhereMarkupCouldStart) {
    const std::string lines = "(a+b)*c\na*b*c\na^b^c\n2*3-4\n8/0\na_b\na~b\n1&2<3\n";
    std::vector<std::string> args = {"--steps", "--evaluate"};
    args.insert(args.end(), example_files.begin(), example_files.end());
    args.push_back("-");
    auto md = ipn(args, lines);
    ASSERT_EQ(md.status, 0) << md.err;
    // The bars of a line that are not escaped.
    auto bars = [](const std::string &l) {
        std::vector<size_t> at;
        for (size_t i = 0; i < l.size(); i++) {
            if (l[i] == '\\')
                i++;
            else if (l[i] == '|')
                at.push_back(i);
        }
        return at;
    };
    std::stringstream in(md.out);
    std::vector<size_t> table_bars;
    size_t tables = 0;
    for (std::string l; std::getline(in, l);) {
        if (l.empty() || l[0] != '|') {
            table_bars.clear();
            continue;
        }
        if (table_bars.empty()) {
            table_bars = bars(l);
            tables++;
        }
        EXPECT_EQ(bars(l), table_bars) << l;
    }
    EXPECT_EQ(tables, 2 * 29u) << "the example's and those of the 28 lines";
    for (const char *plain : {"pop * to the tape (0 <= 3)", "push * (3 > 0)", "push ^ (5 > 4)"})
        EXPECT_NE(md.out.find(plain), std::string::npos) << plain;
    for (const char *escaped : {"(a+b)\\*c", "(a\\*b)\\*c", "b\\^c"})
        EXPECT_NE(md.out.find(escaped), std::string::npos) << escaped;
    EXPECT_EQ(md.out.find("\\<="), std::string::npos);
    std::string pandoc = on_path("pandoc");
    if (pandoc.empty()) GTEST_SKIP() << "needs pandoc (apt-get install pandoc)";
    auto html = run_tool({pandoc, "-f", "markdown", "-t", "html"}, md.out);
    EXPECT_EQ(html.status, 0);
    for (const char *markup : {"<em>", "<strong>", "<sup>", "<sub>", "<del>", "<span", "<a "})
        EXPECT_EQ(html.out.find(markup), std::string::npos) << markup;
    for (const char *shown : {"pop * to the tape (0 &lt;= 3)", "(a+b)*c", "(a*b)*c", "b^c"})
        EXPECT_NE(html.out.find(shown), std::string::npos) << shown;
}

} // namespace
