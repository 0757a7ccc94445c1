// The explanation of each step at every size of terminal, in a real
// terminal emulator: beside the screen from 120 columns, wrapped into the
// rows under it from 26 rows (its few words on a single row), and on the
// summary's two rows of an 80 x 24 or 80 x 25 terminal, in the summary's
// colours. The rest of the screen is the screen exactly, and with the
// explanation hidden so is all of it.
#include "tests/support/main_loop.h"
#include "tests/support/program.h"
#include "tests/support/text.h"
#include "tests/support/tmux.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// s wrapped at blanks into lines of at most width characters.
std::vector<std::string> wrapped(const std::string &s, size_t width, size_t first_width = 0) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t at = 0; at < s.size();) {
        size_t end = s.find(' ', at);
        if (end == std::string::npos) end = s.size();
        std::string word = s.substr(at, end - at);
        at = end + 1;
        size_t w = lines.empty() && first_width > 0 ? first_width : width;
        if (!line.empty() && line.size() + 1 + word.size() > w) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// What `rows` rows of `width` show of the step: its sentences when they fit,
// else its shorter sentence for two rows where that fits, else its few
// words.
std::vector<std::string> step_lines(const panel_text &p, size_t width, size_t rows) {
    std::vector<std::string> full = wrapped(p.step, width);
    if (full.size() <= rows) return full;
    std::vector<std::string> two = wrapped(p.step_two_rows, width);
    if (p.step_two_rows[0] && two.size() <= rows) return two;
    std::vector<std::string> brief = wrapped(p.step_brief, width);
    EXPECT_LE(brief.size(), rows) << p.step_brief;
    return brief;
}

// The pane as it must look at a key wait of a trace: the screen (without
// its row 2 on 24 rows), the step on the summary's rows with no room
// beside or below, in the rows below when there are some under 120
// columns; the panel beside the screen is checked elsewhere.
std::vector<std::string> expected_pane(const std::vector<std::string> &screen, const panel_text &p,
                                       int width, int height) {
    std::vector<std::string> r;
    for (int y = 1; y <= 25; y++)
        if (height >= 25 || y != 2) r.push_back(screen[size_t(y - 1)]);
    bool beside = width >= 120 && height >= 25, below = height > 25;
    if (!beside && !below) {
        std::vector<std::string> on = step_lines(p, 80, 2);
        r[r.size() - 2] = on.size() > 0 ? on[0] : "";
        r[r.size() - 1] = on.size() > 1 ? on[1] : "";
    }
    for (size_t y = 25; int(y) < height; y++) r.push_back("");
    if (below && !beside) {
        std::vector<std::string> under = step_lines(p, size_t(width), size_t(height - 25));
        for (size_t i = 0; i < under.size(); i++) r[25 + i] = under[i];
    }
    if (beside)
        for (auto &row : r) row.resize(80, ' ');
    for (auto &row : r) row = without_trailing_blanks(row);
    return r;
}

struct size_class {
    int width, height;
    const char *what;
};

const size_class sizes[] = {
    {80, 24, "80 x 24: on the summary's rows, without row 2"},
    {80, 25, "80 x 25: on the summary's rows"},
    {80, 26, "80 x 26: on row 26, its few words where the sentence is too long"},
    {100, 30, "100 x 30: wrapped into rows 26 to 30"},
    {130, 30, "130 x 30: beside the screen"},
};

// With --explain, at every key wait of a trace the explanation stands where
// the size puts it, and the rest of the pane is exactly the screen.
TEST(explain_term_sizes, TheExplanationWhereTheSizePutsIt) {
    const std::string expression = "a^b^c-(d)";
    auto screens = plain_screens(expression + "\n");
    panel_run model = run_with_panel(expression + "\n", {}, {.explain = true});
    ASSERT_EQ(model.panels.size(), screens.size());
    for (const size_class &c : sizes) {
        tmux t{c.width, c.height};
        ASSERT_TRUE(t.start_program(" --explain")) << c.what;
        ASSERT_TRUE(t.enter_line(expression)) << c.what;
        bool wrapped_seen = false, brief_seen = false;
        // The last wait, the summary's, shows no step on the screen.
        for (size_t i = 0; i + 1 < screens.size(); i++) {
            std::string what = std::string(c.what) + ", key wait " + std::to_string(i);
            std::vector<std::string> want =
                expected_pane(screens[i], model.panels[i], c.width, c.height);
            std::vector<std::string> got;
            bool same = t.until([&](const std::string &) {
                got.clear();
                for (auto &row : t.rows(c.width))
                    got.push_back(
                        without_trailing_blanks(c.width >= 120 ? row.substr(0, 80) : row));
                got.resize(size_t(c.height));
                return got == want;
            });
            ASSERT_TRUE(same) << what << ":\n" << t.screen();
            if (c.height <= 25) {
                // Both rows in the summary's colours, cyan on blue.
                for (int y = c.height - 1; y <= c.height; y++) {
                    std::string looks = t.looks(y);
                    // Each cell "c/fg/bg;", its character first, which may be a ';'.
                    for (size_t at = 0, end; at < looks.size(); at = end + 1) {
                        end = looks.find(';', at + 1);
                        ASSERT_NE(end, std::string::npos) << looks;
                        std::string cell = looks.substr(at, end - at);
                        ASSERT_EQ(cell.substr(cell.size() - 2), "44") << what << ", row " << y;
                        if (cell[0] != ' ') { ASSERT_EQ(cell.substr(2, 2), "36") << what; }
                    }
                }
            }
            wrapped_seen = wrapped_seen || wrapped(model.panels[i].step, 80).size() == 2;
            brief_seen = brief_seen || std::string(model.panels[i].step).size() > 80;
            t.type(" ");
        }
        EXPECT_TRUE(wrapped_seen && brief_seen) << "the expression shows every case";
        // The summary overwrites the summary's rows as ever.
        size_t last = size_t(c.height < 25 ? c.height : 25) - 1;
        ASSERT_TRUE(t.until([&](const std::string &) {
            return without_trailing_blanks(t.rows(c.width)[last].substr(0, 80)) ==
                   screens.back()[24];
        })) << c.what
            << ":\n"
            << t.screen();
        ASSERT_TRUE(t.quit_by_ctrl_c()) << c.what;
    }
}

// Without --explain the small terminals show the screen exactly; ? shows
// the explanation on the summary's rows and hides it again, and never
// performs an action.
TEST(explain_term_sizes, TheKeyShowsAndHidesIt) {
    for (int height : {24, 25}) {
        tmux t{80, height};
        ASSERT_TRUE(t.start_program());
        ASSERT_TRUE(t.enter_line("a+b"));
        int last = height, trace = height == 25 ? 8 : 7;
        ASSERT_TRUE(t.row_is(trace, "#                                       a"));
        EXPECT_EQ(t.row(last - 1), "");
        EXPECT_EQ(t.row(last), "");
        t.type("?");
        ASSERT_TRUE(
            t.row_is(last - 1, "Step 1 of 4: a is an operand: it goes straight to the tape."))
            << height;
        EXPECT_EQ(t.row(trace + 1), "") << "? performs no action";
        t.type("?");
        ASSERT_TRUE(t.row_is(last - 1, "")) << height;
        EXPECT_EQ(t.row(trace + 1), "");
        t.type("?");
        ASSERT_TRUE(
            t.row_is(last - 1, "Step 1 of 4: a is an operand: it goes straight to the tape."));
        t.type(" ");
        ASSERT_TRUE(t.row_is(trace + 1, "#+                                      a"));
        EXPECT_NE(t.row(last - 1), "") << "shown until hidden";
        ASSERT_TRUE(t.quit_by_ctrl_c());
    }
}

// With the explanation shown, why a line was refused stands on the
// summary's rows of a small terminal too, row 25 in its first 70 columns:
// the key prompt keeps its place at the end of row 25; the fault is marked
// on row 4 with a caret under it on row 6, and the rest of the screen is
// the screen. Without --explain, ? shows the same and waits; another key
// goes on to the next line.
TEST(explain_term_sizes, WhyALineIsRefusedBesideTheKeyPrompt) {
    for (const char *line : {"a + * b", "a+(#b)", "ab"}) {
        auto screens = plain_screens(std::string(line) + "\n");
        panel_run model = run_with_panel(std::string(line) + "\n", {}, {.explain = true});
        ASSERT_EQ(screens.size(), 1u);
        std::vector<std::string> why = wrapped(model.panels[0].step, 70, 80);
        ASSERT_LE(why.size(), 2u) << model.panels[0].step;
        why.resize(2);
        const panel_text &p = model.panels[0];
        const std::string caret =
            std::string(size_t(19 + p.mark_at), ' ') + std::string(size_t(p.mark_width), '^');
        for (int height : {24, 25})
            for (bool asked : {false, true}) {
                tmux t{80, height};
                ASSERT_TRUE(t.start_program(asked ? "" : " --explain"));
                ASSERT_TRUE(t.enter_line(line));
                if (asked) {
                    ASSERT_TRUE(t.shows("Any key"));
                    t.type("?");
                }
                std::vector<std::string> want;
                for (int y = 1; y <= 25; y++)
                    if (height == 25 || y != 2) want.push_back(screens[0][size_t(y - 1)]);
                want[height == 25 ? 5 : 4] = caret;
                want[want.size() - 2] = why[0];
                std::string last = why[1];
                last.resize(71, ' ');
                want.back() = last + "Any key";
                std::vector<std::string> got;
                ASSERT_TRUE(t.until([&](const std::string &) {
                    got.clear();
                    for (auto &row : t.rows(80)) got.push_back(without_trailing_blanks(row));
                    got.resize(size_t(height));
                    return got == want;
                })) << line
                    << ", " << height << " rows:\n"
                    << t.screen();
                if (asked) {
                    t.type(" ");
                    ASSERT_TRUE(t.row_is(height == 25 ? 3 : 2, "Enter input string:"))
                        << "another key goes on";
                }
                ASSERT_TRUE(t.quit_by_ctrl_c());
            }
    }
}

// Beside the screen, where the trace line cuts the tape, the panel shows
// the whole stack and tape, wrapped, in the place of the table; the screen
// stays as it is.
TEST(explain_term_sizes, TheWholeStackAndTapeBesideTheScreen) {
    const std::string expression = "a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+u*(v+w^x)";
    auto screens = plain_screens(expression + "\n");
    panel_run model = run_with_panel(expression + "\n");
    tmux t{130, 30};
    ASSERT_TRUE(t.start_program());
    ASSERT_TRUE(t.enter_line(expression));
    bool cut_seen = false;
    for (size_t i = 0; i + 1 < screens.size(); i++) {
        const panel_text &p = model.panels[i];
        std::vector<std::string> want_left = screens[i], want_panel;
        if (p.tape[0]) {
            want_panel = {"Stack", p.stack, "Output tape"};
            for (const std::string &line : wrapped(p.tape, 49)) want_panel.push_back(line);
        } else {
            want_panel = {"symbol        read  on stack"};
        }
        std::vector<std::string> got;
        bool same = t.until([&](const std::string &) {
            std::vector<std::string> r = t.rows(130);
            for (size_t y = 0; y < 25; y++)
                if (without_trailing_blanks(r[y].substr(0, 80)) != want_left[y]) return false;
            for (size_t y = 0; y < want_panel.size(); y++)
                if (without_trailing_blanks(r[y].substr(81)) != want_panel[y]) return false;
            return true;
        });
        ASSERT_TRUE(same) << "key wait " << i << ":\n" << t.screen();
        cut_seen = cut_seen || p.tape[0];
        t.type(" ");
    }
    EXPECT_TRUE(cut_seen);
    ASSERT_TRUE(t.quit_by_ctrl_c());
}

} // namespace

namespace {

const std::string prompt_hint = "? explains each step   Left goes back   e evaluates   Ctrl-D ends";

// The cell of column x (1-based) in a row as tmux::looks gives it:
// "char/fg/bg".
std::string cell_looks(const std::string &looks, int x) {
    size_t at = 0;
    for (int i = 1; i < x; i++) {
        at = looks.find(';', at + 1);
        if (at == std::string::npos) return "";
        at++;
    }
    size_t end = looks.find(';', at + 1);
    return looks.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

} // namespace

// The prompt's bottom row says which keys there are, at every size class,
// and is gone once a line is entered, so that the trace is the screen;
// --no-hints leaves it out.
TEST(explain_term_sizes, TheHintAtThePromptAlone) {
    for (const size_class &c : sizes) {
        tmux t{c.width, c.height};
        ASSERT_TRUE(t.start_program());
        int bottom = c.height >= 25 ? 25 : 24;
        ASSERT_TRUE(t.until([&](const std::string &) {
            return t.row(bottom).substr(0, prompt_hint.size()) == prompt_hint;
        })) << c.what
            << ":\n"
            << t.screen();
        ASSERT_TRUE(t.enter_line("a+b"));
        const int first_trace_row = c.height >= 25 ? 8 : 7;
        ASSERT_TRUE(t.until([&](const std::string &) {
            return without_trailing_blanks(t.row(first_trace_row).substr(0, 80)) ==
                   "#                                       a";
        })) << c.what;
        EXPECT_TRUE(t.until([&](const std::string &) {
            return t.row(bottom).substr(0, 80).find_first_not_of(' ') == std::string::npos;
        })) << c.what << ": "
            << t.row(bottom);
        ASSERT_TRUE(t.quit_by_ctrl_c());
    }
    tmux t{80, 25};
    ASSERT_TRUE(t.start_program(" --no-hints"));
    ASSERT_TRUE(t.shows("Enter input string:"));
    EXPECT_EQ(t.row(25), "");
    ASSERT_TRUE(t.quit_by_ctrl_c());
}

// While the explanation is seen, row 4 marks the symbol read, white on red,
// as the panel marks it; hidden, row 4 is the screen's, yellow on blue.
TEST(explain_term_sizes, TheSymbolReadMarkedWhileShown) {
    for (int height : {25, 24}) {
        tmux t{80, height};
        ASSERT_TRUE(t.start_program());
        ASSERT_TRUE(t.enter_line("a+b"));
        const int row4 = height == 25 ? 4 : 3;
        ASSERT_TRUE(t.row_is(height == 25 ? 8 : 7, "#                                       a"));
        EXPECT_EQ(cell_looks(t.looks(row4), 20), "a/93/44") << "hidden: the screen's colours";
        t.type("?");
        ASSERT_TRUE(t.until([&](const std::string &) {
            return cell_looks(t.looks(row4), 20) == "a/97/41";
        })) << t.looks(row4);
        t.type(" ");
        ASSERT_TRUE(t.until([&](const std::string &) {
            return cell_looks(t.looks(row4), 21) == "+/97/41";
        })) << "the next symbol read: "
            << t.looks(row4);
        EXPECT_EQ(cell_looks(t.looks(row4), 20), "a/93/44");
        t.type("?");
        ASSERT_TRUE(t.until([&](const std::string &) {
            return cell_looks(t.looks(row4), 21) == "+/93/44";
        })) << t.looks(row4);
        ASSERT_TRUE(t.quit_by_ctrl_c());
    }
}

// The key = shows the priorities over the trace window at 80 x 24, until
// the next key, which performs nothing but puts the trace back.
TEST(explain_term_sizes, ThePrioritiesOnAKey) {
    tmux t{80, 24};
    ASSERT_TRUE(t.start_program());
    ASSERT_TRUE(t.enter_line("a*b"));
    ASSERT_TRUE(t.row_is(7, "#                                       a"));
    const std::string before = t.screen();
    t.type("=");
    ASSERT_TRUE(t.row_is(6, "The priorities (any key goes back):")) << t.screen();
    EXPECT_TRUE(t.row_is(7, "symbol        read  on stack"));
    EXPECT_TRUE(t.shows("^                5         4"));
    t.type(" ");
    ASSERT_TRUE(t.until([&](const std::string &pane) { return pane == before; })) << t.screen();
    t.type(" ");
    ASSERT_TRUE(t.row_is(8, "#*                                      a")) << "then the next action";
    ASSERT_TRUE(t.quit_by_ctrl_c());
}
