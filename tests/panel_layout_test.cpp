// Every sentence whole at every size: the longest steps the program says
// (the last step of a long evaluation with its end, the practice score, the
// reasons for a refused line) laid out as each size class places them,
// beside the screen, in the rows under it, on the summary's rows or, for an
// evaluation on a small window, in the trace window. What stands there is
// always one of the step's forms from its first word to its last.
#include "console/term/panel_layout.h"
#include "tests/support/main_loop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The characters of s but its blanks: a word longer than a row goes on
// over the next without one.
std::string words(const std::string &s) {
    std::string r;
    for (char c : s)
        if (c != ' ' && c != '\n') r += c;
    return r;
}

// The text of cells, a row at a time, as words() gives it.
template <class row_of> std::string text_of(int first, int last, int width, row_of row) {
    std::string t;
    for (int y = first; y <= last; y++) {
        for (int x = 0; x < width; x++) t += char(row(y)[x].ch);
        t += ' ';
    }
    return words(t);
}

// Which of the step's forms stands whole in shown, as words() gives it;
// "" for none.
std::string whole_form(const panel_text &p, const std::string &shown) {
    for (const char *form : {p.step, p.step_two_rows, p.step_brief})
        if (*form && shown.find(words(form)) != std::string::npos) return form;
    return "";
}

struct size_class {
    int width, height;
};
const size_class sizes[] = {{80, 24}, {80, 25}, {80, 26}, {100, 30}, {130, 25}, {130, 30}};

// The step of p as a terminal of the size class shows it, as words.
std::string shown_step(const panel_text &p, const screen &s, const size_class &c) {
    static term_block b;
    b.top = b.left = 0;
    if (c.width >= 120) {
        b.width = c.width - cols - 1, b.height = c.height;
        lay_out_panel(p, b);
    } else if (c.height > rows) {
        b.width = c.width, b.height = c.height - rows;
        lay_out_step_rows(p, b);
    } else {
        const screen &on = panel_on_screen(p, s, false);
        return text_of(rows - 1, rows, cols, [&](int y) { return on.c[y - 1]; });
    }
    return text_of(0, b.height - 1, b.width, [&](int y) { return b.want[y]; });
}

// The lines of examples/long.txt, the longest of the examples.
std::vector<std::string> long_lines() {
    std::ifstream in(EXAMPLES_DIR "/long.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The last wait of the run whose step starts with start.
size_t last_with(const panel_run &r, const std::string &start) {
    size_t at = r.panels.size();
    for (size_t i = 0; i < r.panels.size(); i++)
        if (std::string(r.panels[i].step).rfind(start, 0) == 0) at = i;
    return at;
}

// The last step of each long evaluation, its end and value with it: whole
// in the panel and the rows below at every size, and on a small window in
// the trace window, where the sentence takes the rows it needs.
TEST(panel_layout, TheLastStepOfALongEvaluationIsWhole) {
    for (const std::string &line : long_lines()) {
        panel_run r = run_with_panel(line + "\n", {}, {.explain = true, .evaluate = true});
        size_t at = last_with(r, "Evaluation step ");
        ASSERT_LT(at, r.panels.size()) << line;
        const panel_text &p = r.panels[at];
        // The panel holds the sentence to its end.
        ASSERT_NE(std::string(p.step).find(" with its grouping made explicit."), std::string::npos)
            << p.step;
        for (const size_class &c : sizes) {
            SCOPED_TRACE(line + " at " + std::to_string(c.width) + " x " +
                         std::to_string(c.height));
            if (c.width < 120 && c.height <= rows) {
                // The trace window's rows, where the evaluation shows it.
                std::string window =
                    text_of(7, 23, cols, [&](int y) { return r.screens[at].c[y - 1]; });
                EXPECT_NE(window.find(words(p.step)), std::string::npos) << window;
                continue;
            }
            EXPECT_NE(whole_form(p, shown_step(p, r.screens[at], c)), "")
                << shown_step(p, r.screens[at], c);
        }
    }
}

// The practice score at the end of a long line, and the evaluation's
// score: whole wherever the size puts them.
TEST(panel_layout, ThePracticeScoreIsWhole) {
    const std::string line = long_lines()[0];
    std::vector<int> keys(200, ' ');
    panel_run r = run_with_panel(line + "\n", keys, {.practice = true, .evaluate = true});
    std::vector<size_t> scores;
    for (size_t i = 0; i < r.panels.size(); i++)
        if (std::string(r.panels[i].step).find("You predicted") != std::string::npos &&
            (scores.empty() || scores.back() + 1 != i))
            scores.push_back(i);
    ASSERT_EQ(scores.size(), 2u) << "the conversion's score and the evaluation's";
    for (size_t at : scores) {
        const panel_text &p = r.panels[at];
        const std::string step = p.step, end = "right the first time.";
        ASSERT_EQ(step.substr(step.size() - end.size()), end) << "the panel holds it to its end";
        for (const size_class &c : sizes) {
            if (c.width < 120 && c.height <= rows) continue; // the summary keeps its rows
            EXPECT_NE(whole_form(p, shown_step(p, r.screens[at], c)), "")
                << c.width << " x " << c.height << ": " << shown_step(p, r.screens[at], c);
        }
    }
}

// Why a line was refused, for each of the reasons: whole at every size, in
// its few words on the single row 26.
TEST(panel_layout, EveryReasonIsWhole) {
    for (const char *line : {"-a", ")a", "a=b", "a+*b", "ab", "a(b)", "(a)b", "(a+)", "a*", "(-a)",
                             "a*()", "a*(", "((a)+(b", "a)+(b", "a+#b",
                             "a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+u+v+w+x+y+z+a+b+c+d+e+f+g+h+i"
                             "+j+k+l+m+n"}) {
        panel_run r = run_with_panel(std::string(line) + "\n", {'?'});
        ASSERT_GE(r.panels.size(), 2u) << line;
        const panel_text &p = r.panels[1]; // after ?: on the screen's rows too
        ASSERT_STREQ(p.step_title, "Why it is refused") << line;
        for (const size_class &c : sizes) {
            std::string shown = shown_step(p, r.screens[1], c);
            std::string form = whole_form(p, shown);
            EXPECT_NE(form, "") << line << " at " << c.width << " x " << c.height << ": " << shown;
            if (c.width == 80 && c.height == 26 && strlen(p.step) > 80) {
                EXPECT_EQ(form, p.step_brief) << line;
            }
        }
    }
}

} // namespace
