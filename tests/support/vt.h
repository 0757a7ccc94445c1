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
    // IL and DL leave the cursor's column as it is, as some terminals do;
    // others put it in the first column.
    bool lines_keep_column = false;
    std::string bad;       // the first sequence it did not understand
    bool scrolled = false; // a line feed or a wrap has scrolled the region

    vt(int width = 80, int height = 25);

    // Plays the bytes s.
    void feed(const std::string &s);

    // Row r (1-based) as text, trailing blanks removed.
    std::string row(int r) const;

  private:
    void flag(const std::string &what);
    void down();
    void scroll(int from, int to, int n);
    std::vector<int> numbers(const std::string &par);
    void csi(const std::string &par, char f);
};
