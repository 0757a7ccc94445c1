// The terminal display's encoder, checked by playing its bytes on a small
// terminal and comparing every cell with the screen model.
#include "app.h"
#include "conio.h"
#include "encoder.h"
#include "harness.h"
#include "screen.h"
#include "vt.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct encoder : ::testing::Test {
    term_state t;
    vt term{80, 25};
    char out[rendermax];
    size_t sent = 0;

    void SetUp() override {
        screen_init();
        forget_terminal(t);
        t.width = 80;
    }

    // Renders the model, plays it, and checks that the terminal shows the model.
    void sync(const std::string &what) {
        size_t n = render(t, scr, out);
        sent += n;
        term.feed(std::string(out, n));
        ASSERT_EQ(term.bad, "") << what;
        ASSERT_FALSE(term.scrolled) << what;
        for (int y = 0; y < rows; y++)
            for (int x = 0; x < cols; x++) {
                const cell &m = scr.c[y][x];
                const vtcell &v = term.c[y][x];
                ASSERT_EQ(v.ch, glyph(m.ch)) << what << " at " << x + 1 << "," << y + 1;
                ASSERT_EQ(v.bg, sgr_background(m.bg)) << what << " at " << x + 1 << "," << y + 1;
                if (v.ch != ' ') {
                    ASSERT_EQ(v.fg, sgr_text_colour(m.fg))
                        << what << " at " << x + 1 << "," << y + 1;
                }
            }
        ASSERT_EQ(term.x, scr.x - 1) << what;
        ASSERT_EQ(term.y, scr.y - 1) << what;
        ASSERT_TRUE(term.visible) << what;
    }
};

TEST_F(encoder, RandomOperationsAreShownExactly) {
    std::mt19937 rng(7);
    sync("first draw");
    for (int step = 0; step < 3000; step++) {
        randomop(rng);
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
    EXPECT_EQ(render(t, scr, out), 0u);
    gotoxy(5, 5);
    size_t n = render(t, scr, out);
    EXPECT_EQ(std::string(out, n), "\x1b[5;5H"); // a move only, the cursor stays visible
}

TEST_F(encoder, OneCharacterCostsLittle) {
    fenster();
    sync("frame");
    cprintf("a");
    size_t n = render(t, scr, out);
    // Hide, the character (the cursor already stands there), show.
    EXPECT_EQ(std::string(out, n), "\x1b[?25la\x1b[?25h");
}

TEST_F(encoder, WideTerminalKeepsCellsOutsideTheScreen) {
    vt wide(100, 30);
    t.width = 100;
    textbackground(1);
    clrscr();
    size_t n = render(t, scr, out);
    wide.feed(std::string(out, n));
    EXPECT_EQ(wide.bad, "");
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 100; x++)
            ASSERT_EQ(wide.c[y][x].bg, x >= 80 || y >= 25 ? -1 : 44) << x << "," << y;
}

} // namespace

namespace {

// Blocks beside and under the screen, drawn in the same bytes as the screen
// and with the same diff: a wide terminal must show both exactly, and the
// cells between them as the terminal left them.
struct blocks : ::testing::Test {
    term_state t;
    vt term{130, 26};
    char out[rendermax + 2 * block_render_max];
    term_block side, under;
    term_block *both[2] = {&side, &under};

    void SetUp() override {
        screen_init();
        forget_terminal(t);
        t.width = 130;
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
        term.feed(std::string(out, n));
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
                const vtcell &v = term.c[y][x];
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
        return n;
    }
};

TEST_F(blocks, RandomCellsAreShownExactly) {
    std::mt19937 rng(11);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    sync("first draw");
    for (int step = 0; step < 400 && !HasFailure(); step++) {
        randomop(rng);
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

TEST_F(blocks, OnlyWhatChangedIsSent) {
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
