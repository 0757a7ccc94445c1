// The terminal display's encoder, checked by playing its bytes on a small
// terminal and comparing every cell with the screen model.
#include "app/app.h"
#include "console/conio.h"
#include "console/keys.h"
#include "console/render.h"
#include "console/screen.h"
#include "harness.h"
#include "vt.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The byte buffer, the encoder's record t of what the terminal shows, and the terminal term that
// plays the bytes. render sends only what differs from t, so its bytes must reach term each time
// before the next comparison, or term falls behind t.
struct encoder : ::testing::Test {
    termstate t;
    vt term{80, 25};
    char out[rendermax];
    size_t sent = 0;

    // The model scr is global and outlives a test, so it is reset here, and t with it: the first
    // render then assumes nothing about the terminal.
    void SetUp() override {
        scrinit();
        termforget(t);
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
                ASSERT_EQ(v.bg, sgrbg(m.bg)) << what << " at " << x + 1 << "," << y + 1;
                // A blank shows no foreground, so the encoder may leave any colour there; only its
                // background has to match.
                if (v.ch != ' ') {
                    ASSERT_EQ(v.fg, sgrfg(m.fg)) << what << " at " << x + 1 << "," << y + 1;
                }
            }
        // The model counts columns and rows from 1, the terminal from 0: a cursor at 5,5 in scr is
        // 4,4 in term.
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
        // Three operations pile up between renders, so one render has to cover their combined
        // effect.
        if (step % 3 == 0) sync("step " + std::to_string(step));
        // A failed ASSERT inside sync returns from sync alone; without this the loop would go on
        // and report the same mismatch again and again.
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
    // The window has 17 rows, so at least the last 14 of the 30 line feeds scroll it, all within
    // one render.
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

// Erasing to the end of a line would reach past column 80 here. The background -1 marks a cell
// never written; 44 is the model's colour 1.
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

TEST(keys, Parse) {
    const struct {
        std::string in;
        // True when no more bytes will follow: an unfinished sequence then counts as a key instead
        // of giving -1.
        bool done;
        int key;
        size_t used;
    } cases[] = {
        {"a", false, 'a', 1},
        {"ab", false, 'a', 1},
        {"\x03", false, 3, 1},
        {"\xe9", false, 0xe9, 1},
        {"\x1b[A", false, keyseq, 3}, // arrow
        {"\x1b[Ax", false, keyseq, 3},
        {"\x1bOP", false, keyseq, 3},    // F1
        {"\x1b[15~", false, keyseq, 5},  // F5
        {"\x1b[1;5C", false, keyseq, 6}, // Ctrl-Right
        {"\x1bx", false, keyseq, 2},     // Alt-x
        {"\x1b", false, -1, 1},          // more may come
        {"\x1b[1;", false, -1, 1},
        {"\x1bO", false, -1, 1},
        {"\x1b", true, 0x1b, 1}, // a lone Escape
        {"\x1b[1;", true, keyseq, 4},
        {"\x1b[1\x01", false, keyseq, 3}, // malformed: the stray byte is a key of its own
    };
    for (const auto &c : cases) {
        size_t used = 0;
        // Read as unsigned, the byte 0xe9 is key 233 and cannot be mistaken for a negative result.
        int k = keyparse(reinterpret_cast<const unsigned char *>(c.in.data()), c.in.size(), &used,
                         c.done);
        EXPECT_EQ(k, c.key) << testing::PrintToString(c.in);
        // With -1 no key was taken, so the table's count for those cases is not compared.
        if (k >= 0) { EXPECT_EQ(used, c.used) << testing::PrintToString(c.in); }
    }
}

} // namespace
