// Edits lines from key presses read from the fuzzer's input, in batches as
// reads from the keyboard bring them, and checks each line against the
// direct model of the rules (edit_model.h): the line, its length and tail,
// the end of input, the echo on the screen model (the line's first bytes
// from where the cursor stood, row-wrapped in the window; blanks where bytes
// were taken back; every other cell as it was; the cursor after the last
// byte), and the bells: one for each byte that did not fit, in the read that
// brought it. The display rings them once for all the bytes of one read.
#include "byte_source.h"
#include "console/editor/line_editor.h"
#include "console/model/conio.h"
#include "console/model/display.h"
#include "console/model/screen.h"
#include "edit_model.h"
#include "report.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::vector<int>> batches; // the key presses of each read
std::vector<int> bells;                // bells rung during each batch
std::vector<int> rung;                 // bells the model rings during each batch
std::string typed;                     // the keys given so far, for the report
edit_model *model;                     // the model of the line being edited

// A place in the key presses; past the last, every key is Enter.
struct key_place {
    size_t batch = 0, next = 0;
    // The next key press, taken.
    int take() {
        while (batch < batches.size() && next == batches[batch].size()) batch++, next = 0;
        return batch == batches.size() ? '\r' : batches[batch][next++];
    }
    // No key press is left.
    bool at_end() const {
        return batch == batches.size() ||
               (batch + 1 == batches.size() && next == batches[batch].size());
    }
    bool operator==(const key_place &o) const { return batch == o.batch && next == o.next; }
};
key_place editor_at, model_at; // where the editor and the model have come to

// The editor's next key press.
int next_key() {
    int k = editor_at.take();
    typed += k == key_sequence ? std::string("<seq>") : shown(std::string(1, char(k)));
    return k;
}

// The editor's bell, counted in the read it rings in.
void bell() {
    if (editor_at.batch < bells.size()) bells[editor_at.batch]++;
}

// Reads the key presses: a byte is the key of that code, but ESC, which
// with the byte after it is either ESC itself, a key that sends several
// bytes, or the end of a read.
void read_keys(byte_source &in) {
    batches.assign(1, {});
    while (in.more()) {
        int k = in.byte();
        if (k == 0x1b) {
            int e = in.byte() % 3;
            if (e == 2) {
                batches.push_back({});
                continue;
            }
            k = e == 0 ? 0x1b : key_sequence;
        }
        batches.back().push_back(k);
    }
    bells.assign(batches.size(), 0);
    rung.assign(batches.size() + 1, 0);
    editor_at = model_at = {};
    typed.clear();
}

[[noreturn]] void fail(const std::string &what) {
    fault("fuzz_line_editor", what,
          "keys: " + typed + "\nmodel: kept \"" + (model ? shown(model->line) : "") +
              "\", past the limit \"" + (model ? shown(model->past) : "") + "\"");
}

// The window and where a line is edited in it, screen coordinates; n is the
// size of the line's buffer.
struct layout {
    int left, top, right, bottom, x, y, n;
    int width() const { return right - left + 1; }
    // The cell of byte i of the echo.
    void place(size_t i, int *cx, int *cy) const {
        int off = x - left + int(i);
        *cx = left + off % width(), *cy = y + off / width();
    }
};

// Edits one line and compares it with the model. The screen around holds a
// pattern that must stay. Returns false when the line read ended input.
bool one_line(const layout &l) {
    screen_init();
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) scr.c[r][c] = {(unsigned char)('a' + (r + c) % 26), 3, 5};
    window(l.left, l.top, l.right, l.bottom);
    textcolor(14), textbackground(1);
    gotoxy(l.x - l.left + 1, l.y - l.top + 1);
    screen want = scr;

    edit_model m(size_t(l.n - 1));
    model = &m;
    std::unique_ptr<char[]> s(new char[size_t(l.n)]); // exactly n bytes, where overruns show
    line_info info = {-1, true};
    char *r = edit_line(s.get(), l.n, &info, next_key, bell);
    while (!m.ended && !m.input_end) {
        int before = m.rung;
        m.key(model_at.take());
        rung[model_at.batch] += m.rung - before;
    }
    if (!(model_at == editor_at)) fail("the editor took a different number of keys");

    if (m.input_end) {
        if (r != nullptr) fail("Ctrl-D on an empty line did not end input");
    } else {
        if (r != s.get()) fail("the line read did not return the line");
        if (strlen(s.get()) != m.line.size() || std::string(s.get()) != m.line)
            fail("the line is \"" + shown(s.get()) + "\"");
        if (info.len != m.length()) fail("the length is " + std::to_string(info.len));
        if (info.tail != m.tail()) fail("the tail flag is wrong");
    }

    // Cell i of the row-wrapped run from the cursor holds byte i of the
    // line, or a blank where a byte was taken back.
    for (size_t i = 0; i < m.echoed; i++) {
        int cx, cy;
        l.place(i, &cx, &cy);
        unsigned char ch = i < m.line.size() ? (unsigned char)m.line[i] : ' ';
        want.c[cy - 1][cx - 1] = {ch == '\t' ? (unsigned char)' ' : ch, 14, 1};
    }
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < cols; x++) {
            const cell &a = scr.c[y][x], &e = want.c[y][x];
            if (a.ch != e.ch || a.fg != e.fg || a.bg != e.bg)
                fail("the cell at " + std::to_string(x + 1) + "," + std::to_string(y + 1) +
                     " holds \"" + shown(std::string(1, char(a.ch))) + "\", not \"" +
                     shown(std::string(1, char(e.ch))) + "\"");
        }
    int cx, cy;
    l.place(m.line.size(), &cx, &cy);
    if (!m.input_end && (scr.x != cx || scr.y != cy)) fail("the cursor is not after the line");
    model = nullptr;
    return !m.input_end;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    byte_source in{data, data + size};
    // Where the lines are edited, and how long they may be: mostly as the
    // program does, at the prompt of the full screen with 79 bytes; else in
    // a window of the input's choice, sized so that the echo never scrolls it.
    layout l = {1, 1, 80, 25, 20, 3, 80};
    int shape = in.byte();
    if (shape & 1) l.left = in.pick(1, 80), l.right = in.pick(l.left, 80), l.n = in.pick(1, 120);
    if (shape & 2) l.top = in.pick(1, 25), l.bottom = in.pick(l.top, 25);
    if (shape & 3) l.x = in.pick(l.left, l.right), l.y = in.pick(l.top, l.bottom);
    if (l.y + (l.x - l.left + l.n - 1) / l.width() > l.bottom) return 0;
    read_keys(in);
    while (one_line(l) && !editor_at.at_end()) {}
    for (size_t i = 0; i < batches.size(); i++)
        if (bells[i] != rung[i])
            fail(std::to_string(bells[i]) + " bells in read " + std::to_string(i + 1) + ", not " +
                 std::to_string(rung[i]));
    return 0;
}
