// The terminal display's encoder, checked by playing its bytes on a small
// terminal and comparing every cell with the screen model.
#include "app/app.h"
#include "console/model/conio.h"
#include "console/model/screen.h"
#include "console/term/encoder.h"
#include "tests/support/screen_text.h"
#include "tests/support/terminal_check.h"
#include "tests/support/vt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// The trace window of the program, full, with one line more to come.
void full_trace() {
    fenster();
    textbackground(4), textcolor(15);
    window(1, 7, 80, 23);
    clrscr();
    for (int i = 0; i < 17; i++) cprintf("\n%s%c", "#(+", 'a' + i);
}

struct encoder : ::testing::Test {
    term_state t;
    vt term{80, 25};
    char out[rendermax];
    size_t sent = 0;
    std::string update; // the bytes of the last sync
    bool moved = false; // the last sync moved rows on the terminal

    void SetUp() override {
        screen_init();
        forget_terminal(t);
        t.width = 80, t.lines = 25;
    }

    // Plays the encoder's bytes on a terminal of w x h instead, one with left
    // and right margins or one without.
    void use_terminal(int w, int h, bool margins = false) {
        term = vt(w, h);
        term.has_margins = margins;
        forget_terminal(t);
        t.width = w, t.lines = h, t.margins = margins;
    }

    // Renders the model, plays it, and checks that the terminal shows the
    // model, with the cells past the screen untouched and the scroll region
    // the encoder says it keeps. Keeps the update in `update`.
    void sync(const std::string &what) {
        size_t n = render(t, scr, nullptr, 0, out);
        sent += n;
        update.assign(out, n);
        int moves = term.moves;
        term.feed(update);
        moved = term.moves > moves;
        ASSERT_EQ(term.bad, "") << what;
        ASSERT_FALSE(term.scrolled) << what;
        for (int y = 0; y < term.h; y++) {
            if (y < rows) {
                ASSERT_EQ(row_difference(term, y + 1, scr, y + 1), "") << what << ", row " << y + 1;
            }
            for (int x = y < rows ? cols : 0; x < term.w; x++) {
                const vt_cell &v = term.c[y][x];
                ASSERT_TRUE(v.ch == ' ' && v.bg == -1)
                    << what << " past the screen at " << x + 1 << "," << y + 1;
            }
        }
        ASSERT_EQ(term.x, scr.x - 1) << what;
        ASSERT_EQ(term.y, scr.y - 1) << what;
        ASSERT_TRUE(term.visible) << what;
        ASSERT_EQ(term.top, t.region_top) << what;
        ASSERT_EQ(term.bottom, t.region_bottom < 0 ? term.h - 1 : t.region_bottom) << what;
        ASSERT_EQ(term.left, 0) << what;
        ASSERT_EQ(term.right, (t.margins && t.margins_set == 1 ? cols : term.w) - 1) << what;
    }

    // On a fresh model and terminal, draws before and then change, each
    // checked as sync does; the update of the change is left in `update`.
    void update_of(const char *name, void (*before)(), void (*change)()) {
        SetUp();
        term = vt(80, 25);
        before();
        sync(std::string(name) + ", before");
        change();
        sync(name);
    }
};

TEST_F(encoder, RandomOperationsAreShownExactly) {
    std::mt19937 rng(7);
    sync("first draw");
    for (int step = 0; step < 3000; step++) {
        random_operation(rng);
        if (step % 3 == 0) sync("step " + std::to_string(step));
        if (HasFatalFailure()) return;
    }
}

TEST_F(encoder, TheProgramsFramesAreShownExactly) {
    fenster();
    sync("frame");
    cprintf("(a+b)*c");
    sync("echo");
    textbackground(4), textcolor(15);
    window(1, 7, 80, 23);
    clrscr();
    for (int i = 0; i < 30; i++)
        cprintf("\n%s", "#(+            ab+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+u+v+w+x");
    sync("trace");
    fenster();
    sync("frame again");
}

TEST_F(encoder, NothingChangedSendsNothing) {
    fenster();
    sync("frame");
    EXPECT_EQ(render(t, scr, nullptr, 0, out), 0u);
    gotoxy(5, 5);
    size_t n = render(t, scr, nullptr, 0, out);
    EXPECT_EQ(std::string(out, n), "\x1b[5;5H"); // a move only, the cursor stays visible
}

struct hide_case {
    const char *name;
    void (*before)(); // the screen drawn first
    void (*change)();
    bool hidden; // the cursor is hidden while the update is drawn
};

const hide_case hide_cases[] = {
    {"a character typed at the cursor", fenster, [] { cprintf("a"); }, false},
    {"a trace line that does not scroll", [] { full_trace(), window(1, 7, 80, 23), clrscr(); },
     [] { cprintf("\n#(+"), gotoxy(41, wherey()), cprintf("ab"); }, false},
    {"a move of the cursor alone", fenster, [] { gotoxy(5, 5); }, false},
    {"cells on two rows", fenster, [] { gotoxy(1, 4), cprintf("x"), gotoxy(1, 5), cprintf("y"); },
     true},
    {"a cell on another row than the cursor's", fenster,
     [] { gotoxy(1, 10), cprintf("x"), gotoxy(1, 3); }, true},
    {"a trace line that scrolls", full_trace, [] { cprintf("\n#(+z"); }, true},
};

TEST_F(encoder, CursorIsHiddenOnlyWhenItWouldJumpBetweenRows) {
    for (const auto &c : hide_cases) {
        update_of(c.name, c.before, c.change);
        if (HasFatalFailure()) return;
        EXPECT_EQ(update.rfind("\x1b[?25l", 0) == 0, c.hidden) << c.name << ": " << update;
    }
}

TEST_F(encoder, ACharacterAtTheCursorIsOneByte) {
    fenster();
    sync("frame");
    cprintf("a");
    sync("echo");
    EXPECT_EQ(update, "a");
}

struct move_case {
    const char *name;
    void (*before)(); // the screen drawn first
    void (*change)();
    bool moves; // the update moves rows on the terminal
};

// The part-width window of these cases, full of lines.
void full_part_window() {
    fenster();
    window(10, 7, 60, 23);
    textbackground(4);
    clrscr();
    for (int i = 0; i < 20; i++) cprintf("\nline %c", 'a' + i);
}

const move_case move_cases[] = {
    {"the trace scrolled by a line", full_trace, [] { cprintf("\n#(+A"); }, true},
    {"the trace scrolled by two lines", full_trace, [] { cprintf("\n#(+A\n#(+B"); }, true},
    {"the trace scrolled by five lines", full_trace,
     [] { cprintf("\n#(+A\n#(+B\n#(+C\n#(+D\n#(+E"); }, true},
    {"the trace scrolled by all its rows", full_trace,
     [] {
         for (int i = 0; i < 17; i++) cprintf("\n#(+%c", 'A' + i);
     },
     false},
    {"the trace window cleared in another colour", full_trace, [] { textbackground(2), clrscr(); },
     true},
    {"a part-width window scrolled", full_part_window, [] { cprintf("\nmore"); }, false},
    {"one row deleted in the full screen", full_trace,
     [] { window(1, 1, 80, 25), gotoxy(1, 9), delline(); }, true},
};

TEST_F(encoder, RowsMoveWhereThatPays) {
    for (const auto &c : move_cases) {
        update_of(c.name, c.before, c.change);
        if (HasFatalFailure()) return;
        EXPECT_EQ(moved, c.moves) << c.name << ": " << update;
    }
}

// Terminals ignore a scroll region of one row, and SU then scrolls the
// whole terminal: a single row is never blanked by scrolling it alone.
TEST_F(encoder, SingleRowsBlankedBetweenOthersAreShownExactly) {
    fenster();
    sync("frame");
    clrscr();
    cprintf("\n%s", "a few characters");
    sync("the title and the prompt blanked, a row between them written");
}

TEST_F(encoder, RowsMovedDownAreShownExactly) {
    full_trace();
    sync("full trace");
    screen before = scr;
    cprintf("\n#(+y\n#(+z");
    sync("scrolled");
    scr = before; // an earlier screen: its rows stand lower
    sync("back");
    EXPECT_TRUE(moved);
}

TEST_F(encoder, RegionLeftByAnotherProgramIsReset) {
    term.feed("\x1b[5;10r");
    full_trace();
    sync("full trace");
    cprintf("\n#(+z");
    sync("scrolled");
}

// The update holds a control sequence with one of these final bytes.
bool holds_sequence(const std::string &update, const char *finals) {
    for (size_t i = 0; (i = update.find("\x1b[", i)) != std::string::npos; i++) {
        size_t f = update.find_first_not_of("0123456789;?", i + 2);
        if (f != std::string::npos && strchr(finals, update[f])) return true;
    }
    return false;
}

// Once the trace has scrolled, its window stays the scroll region: each new
// row at its bottom is a line feed and the row's cells, with the cursor
// never hidden, a trace line of two rows too. The rows above the window
// stay as they are at every line feed.
TEST_F(encoder, TheTraceWindowStaysTheScrollRegion) {
    full_trace();
    sync("full trace");
    cprintf("\n#(+A");
    sync("the first scroll");
    EXPECT_EQ(t.region_top, 6);
    EXPECT_EQ(t.region_bottom, 22);
    for (int i = 0; i < 30 && !HasFatalFailure(); i++) {
        std::string tape(i % 3 == 0 ? 60 : 8, char('a' + i % 26));
        cprintf("\n#(+");
        gotoxy(41, wherey());
        cprintf("%s", tape.c_str());
        sync("line " + std::to_string(i));
        EXPECT_TRUE(moved) << update;
        EXPECT_EQ(update.find("\x1b[?25l"), std::string::npos) << "line " << i << ": " << update;
        EXPECT_FALSE(holds_sequence(update, "rSTLMH")) << "line " << i << ": " << update;
    }
    EXPECT_EQ(t.region_top, 6);
}

// Back at the prompt, the rows from the prompt's down are erased in one
// sequence where the terminal holds nothing but the screen; elsewhere the
// cells past the screen stay as they are.
TEST_F(encoder, TheReturnToThePromptErasesToTheEnd) {
    for (auto [w, h] : {std::pair{80, 25}, std::pair{80, 26}, std::pair{100, 25}}) {
        std::string on = std::to_string(w) + "x" + std::to_string(h);
        SetUp();
        use_terminal(w, h);
        full_trace();
        cprintf("\n#(+A\n#(+B");
        window(1, 1, 80, 25);
        gotoxy(20, 3), textbackground(1), textcolor(14), cprintf("a+b");
        window(1, 24, 80, 25);
        textbackground(1), textcolor(3), clrscr();
        cprintf("   input string:a+b#");
        sync(on + ", the summary");
        fenster();
        sync(on + ", the prompt");
        if (HasFatalFailure()) return;
        bool alone = w == cols && h == rows;
        EXPECT_EQ(holds_sequence(update, "J"), alone) << on << ": " << update;
        if (alone) { EXPECT_LE(update.size(), 12u) << update; }
    }
}

// Clearing the terminal makes the whole of it the region and the margins
// again, from any it had.
TEST_F(encoder, ClearingMakesTheTerminalWhole) {
    for (bool margins : {false, true}) {
        SetUp();
        use_terminal(100, 30, margins);
        if (margins) term.feed("\x1b[?69h\x1b[3;50s");
        term.feed("\x1b[7;23r\x1b[44mx");
        char clear[clear_max];
        term.feed(std::string(clear, clear_terminal(t, clear)));
        EXPECT_EQ(term.bad, "");
        EXPECT_EQ(term.top, 0);
        EXPECT_EQ(term.bottom, 29);
        EXPECT_EQ(term.left, 0);
        EXPECT_EQ(term.right, 99);
        EXPECT_EQ(term.c[0][0].bg, -1);
        EXPECT_EQ(term.x, 0);
        EXPECT_EQ(term.y, 0);
        full_trace();
        sync("after the clear");
    }
}

struct terminal_kind {
    int w, h;
    bool lines_keep_column, margins;
};

// Scrolls, deletions and line feeds in the windows the program uses, in
// windows of full width anywhere and in windows of part of the width, in
// changing colours, with updates that gather several of them.
void random_scroll_op(std::mt19937 &rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    static const int windows[][4] = {{1, 1, 80, 25}, {1, 7, 80, 23},  {1, 24, 80, 25},
                                     {1, 5, 80, 25}, {10, 5, 60, 20}, {2, 7, 80, 23},
                                     {1, 3, 79, 25}};
    int width = scr.right - scr.left + 1, height = scr.bottom - scr.top + 1;
    switch (pick(0, 7)) {
    case 0: {
        const int *w = windows[pick(0, 6)];
        window(w[0], w[1], w[2], w[3]);
        break;
    }
    case 1: window(1, pick(1, 24), 80, pick(2, 25)); break;
    case 2: textbackground(pick(0, 7)), textcolor(pick(0, 15)); break;
    case 3: // line feeds on the bottom row
        gotoxy(pick(1, width), height);
        for (int i = pick(1, 20); i > 0; i--) cprintf("\n");
        break;
    case 4: // a trace line, as the conversion writes them
        cprintf("\n");
        gotoxy(1, wherey());
        for (int i = pick(0, 12); i > 0; i--) putch(pick(33, 126));
        gotoxy(std::min(41, width), wherey());
        for (int i = pick(0, 40); i > 0; i--) putch(pick(33, 126));
        break;
    case 5:
        gotoxy(1, pick(1, height));
        delline();
        break;
    case 6: // text running on past the window's last cell
        gotoxy(pick(1, width), height);
        for (int i = pick(1, 200); i > 0; i--) putch(pick(0, 4) ? pick(32, 126) : ' ');
        break;
    default:
        if (pick(0, 5) == 0) clrscr();
    }
}

TEST_F(encoder, RandomScrollsAreShownExactly) {
    for (terminal_kind kind : {terminal_kind{80, 25, false, false},
                               {80, 25, true, false},
                               {80, 30, false, false},
                               {100, 30, true, false},
                               {100, 30, false, true},
                               {100, 25, true, true}}) {
        std::string on = std::to_string(kind.w) + "x" + std::to_string(kind.h) +
                         (kind.lines_keep_column ? " keeping the column at IL and DL" : "") +
                         (kind.margins ? " with margins, " : ", ");
        SetUp();
        use_terminal(kind.w, kind.h, kind.margins);
        term.lines_keep_column = kind.lines_keep_column;
        std::mt19937 rng(11);
        sync(on + "first draw");
        for (int step = 0; step < 2000; step++) {
            random_scroll_op(rng);
            if (rng() % 2) sync(on + "step " + std::to_string(step));
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(encoder, WideTerminalKeepsCellsOutsideTheScreen) {
    use_terminal(100, 30);
    textbackground(1);
    clrscr();
    sync("blue screen");
    full_trace();
    sync("full trace");
    cprintf("\n#(+z");
    sync("scrolled");
}

} // namespace

namespace {

// Blocks beside and under the screen, drawn in the same bytes as the screen
// and with the same diff: a wide terminal must show both exactly, and the
// cells between them as the terminal left them.
struct encoder_blocks : ::testing::Test {
    term_state t;
    vt term{130, 26};
    char out[rendermax + 2 * block_render_max];
    term_block side, under;
    term_block *both[2] = {&side, &under};
    size_t sent_scrolls = 0; // updates that moved rows

    void SetUp() override {
        screen_init();
        forget_terminal(t);
        t.width = 130, t.lines = 26, t.margins = false;
        term.has_margins = false;
        side.left = 81, side.top = 0, side.width = 49, side.height = 25;
        under.left = 0, under.top = 25, under.width = 120, under.height = 1;
        for (term_block *b : both) {
            forget_block(*b);
            for (auto &r : b->want)
                for (auto &c : r) c = {' ', 14, 1};
            b->version = 1;
        }
    }

    size_t sync(const std::string &what) {
        size_t n = render(t, scr, both, 2, out);
        std::string bytes(out, n);
        int moves = term.moves;
        term.feed(bytes);
        if (term.moves > moves) sent_scrolls++;
        EXPECT_EQ(term.bad, "") << what;
        EXPECT_FALSE(term.scrolled) << what;
        for (int y = 0; y < 26; y++)
            for (int x = 0; x < 130; x++) {
                const cell *m = nullptr;
                if (y < rows && x < cols) m = &scr.c[y][x];
                for (term_block *b : both)
                    if (x >= b->left && x < b->left + b->width && y >= b->top &&
                        y < b->top + b->height)
                        m = &b->want[y - b->top][x - b->left];
                const vt_cell &v = term.c[y][x];
                if (!m) {
                    EXPECT_EQ(v.bg, -1) << what << " outside at " << x + 1 << "," << y + 1;
                    EXPECT_EQ(v.ch, ' ') << what << " outside at " << x + 1 << "," << y + 1;
                    continue;
                }
                EXPECT_EQ(v.ch, glyph(m->ch)) << what << " at " << x + 1 << "," << y + 1;
                EXPECT_EQ(v.bg, sgr_background(m->bg)) << what << " at " << x + 1 << "," << y + 1;
                if (v.ch != ' ') {
                    EXPECT_EQ(v.fg, sgr_text_colour(m->fg))
                        << what << " at " << x + 1 << "," << y + 1;
                }
            }
        EXPECT_EQ(term.x, scr.x - 1) << what;
        EXPECT_EQ(term.y, scr.y - 1) << what;
        EXPECT_TRUE(term.visible) << what;
        EXPECT_EQ(term.top, t.region_top) << what;
        EXPECT_EQ(term.bottom, t.region_bottom < 0 ? term.h - 1 : t.region_bottom) << what;
        EXPECT_EQ(term.right, (t.margins && t.margins_set == 1 ? cols : term.w) - 1) << what;
        return n;
    }
};

TEST_F(encoder_blocks, RandomCellsAreShownExactly) {
    std::mt19937 rng(11);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    sync("first draw");
    for (int step = 0; step < 400 && !HasFailure(); step++) {
        random_operation(rng);
        term_block &b = *both[pick(0, 1)];
        for (int k = pick(0, 40); k > 0; k--) {
            int y = pick(0, b.height - 1), x = pick(0, b.width - 1);
            // Runs of blanks as well as text, in a few colours.
            for (int e = x + pick(0, 20); x < b.width && x <= e; x++)
                b.want[y][x] = {(unsigned char)(pick(0, 2) ? ' ' : pick(32, 126)),
                                (unsigned char)pick(14, 15), (unsigned char)pick(1, 4)};
        }
        b.version++;
        sync("step " + std::to_string(step));
    }
}

TEST_F(encoder_blocks, OnlyWhatChangedIsSent) {
    fenster();
    sync("frame");
    side.version++;
    EXPECT_EQ(render(t, scr, both, 2, out), 0u); // a new version, the same cells
    side.want[3][5] = {'x', 14, 1};
    side.version++;
    size_t n = sync("one cell");
    EXPECT_LE(n, 30u) << std::string(out, n);
    // An unchanged version is passed over, whatever its cells say.
    side.want[3][6] = {'y', 14, 1};
    EXPECT_EQ(render(t, scr, both, 2, out), 0u);
}

} // namespace

namespace {

// Rows that scroll in the trace window move across the terminal's whole
// width, the block beside the screen with them, unless the terminal has left
// and right margins, which keep the rows inside the screen: whether the
// encoder moves them or not, the block must end as it should be. Beside a
// blank block moving pays, and the block's rows must have moved along;
// beside one with text, margins pay.
TEST_F(encoder_blocks, TraceScrollsBesideTheBlock) {
    size_t textured_bytes[2] = {};
    for (bool margins : {false, true})
        for (bool textured : {false, true}) {
            std::string on =
                std::string(margins ? "with margins, " : "") + (textured ? "textured" : "blank");
            SetUp();
            term = vt(130, 26);
            term.has_margins = t.margins = margins;
            sent_scrolls = 0;
            for (int y = 0; y < side.height; y++)
                for (int x = 0; x < side.width; x++)
                    side.want[y][x] = {(unsigned char)(textured && x % 7 == 0 ? 'a' + y % 26 : ' '),
                                       14, 1};
            side.version++;
            fenster();
            sync("frame");
            textbackground(4), textcolor(15);
            window(1, 7, 80, 23);
            clrscr();
            sync("trace window");
            for (int i = 0; i < 40 && !HasFailure(); i++) {
                cprintf("\n#+*");
                for (int k = 0; k < i % 9; k++) cprintf("%c", 'a' + k);
                if (textured && i % 3 == 0) {
                    side.want[i % 25][1] = {(unsigned char)('0' + i % 10), 15, 4};
                    side.version++;
                }
                size_t n = sync(on + ", line " + std::to_string(i));
                if (textured) textured_bytes[margins] += n;
            }
            if (!textured) { EXPECT_GT(sent_scrolls, 0u) << on; }
        }
    EXPECT_LT(textured_bytes[1], textured_bytes[0]);
}

} // namespace
