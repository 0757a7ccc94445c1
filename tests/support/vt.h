// A small ECMA-48 terminal for the tests: it understands the sequences the
// terminal display may send and flags any other.
#pragma once

#include <string>
#include <vector>

struct vt_cell {
    char ch = ' ';
    int fg = -1, bg = -1; // SGR parameters; -1 the terminal's own colours
};

struct vt {
    int w, h;
    std::vector<std::vector<vt_cell>> c;
    int x = 0, y = 0;  // 0-based
    bool wrap = false; // the cursor is in the last column with a wrap pending
    int fg = -1, bg = -1;
    bool visible = true;
    int top = 0, bottom; // the scroll region, 0-based rows
    // Left and right margins may be set (DECLRMM); then rows scroll, and
    // lines are inserted and deleted, between them alone. A terminal without
    // margins (has_margins false) flags DECLRMM.
    bool has_margins = true;
    bool lrmm = false;
    int left = 0, right; // the left and right margins, 0-based columns
    // IL and DL leave the cursor's column as it is, as some terminals do;
    // others put it in the first column.
    bool lines_keep_column = false;
    std::string bad; // the first sequence it did not understand
    // A wrap has scrolled the region: what a line feed scrolls is judged by
    // the cells, but an update never counts on a wrap.
    bool scrolled = false;
    int moves = 0; // the times rows have moved: scrolls, IL and DL

    vt(int width = 80, int height = 25);

    // A new size, as when the terminal is resized: the cells keep their
    // places and the cursor stays inside. A scroll region or margins that
    // were not the whole terminal stay where they still fit, as on a
    // terminal that keeps them; else they become the whole terminal.
    void resize(int width, int height);

    // Plays the bytes s.
    void feed(const std::string &s);

    // Row r (1-based) as text, trailing blanks removed.
    std::string row(int r) const;

  private:
    void flag(const std::string &what);
    bool in_margins() const;
    void down();
    void scroll(int from, int to, int n);
    std::vector<int> numbers(const std::string &par);
    void csi(const std::string &par, char f);
};
