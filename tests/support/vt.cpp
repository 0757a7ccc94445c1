#include "tests/support/vt.h"

#include "tests/support/text.h"

#include <algorithm>

vt::vt(int width, int height)
    : w(width), h(height), c(height, std::vector<vt_cell>(width)), bottom(height - 1),
      right(width - 1) {}

void vt::resize(int width, int height) {
    bool whole_rows = top == 0 && bottom == h - 1, whole_columns = left == 0 && right == w - 1;
    c.resize(size_t(height), std::vector<vt_cell>(size_t(width)));
    for (auto &r : c) r.resize(size_t(width));
    w = width, h = height;
    if (whole_rows || bottom >= h) top = 0, bottom = h - 1;
    if (whole_columns || right >= w) left = 0, right = w - 1;
    x = std::min(x, w - 1), y = std::min(y, h - 1), wrap = false;
}

void vt::flag(const std::string &what) {
    if (bad.empty()) bad = what;
}

void vt::feed(const std::string &s) {
    for (size_t i = 0; i < s.size(); i++) {
        unsigned char b = s[i];
        if (b == 0x1b) {
            if (i + 1 >= s.size() || s[i + 1] != '[') {
                flag("lone escape");
                continue;
            }
            size_t j = i + 2;
            std::string par;
            while (j < s.size() && s[j] >= 0x20 && s[j] <= 0x3f) par += s[j++];
            if (j >= s.size()) {
                flag("cut sequence");
                return;
            }
            csi(par, s[j]);
            i = j;
        } else if (b == '\r') {
            x = x >= left ? left : 0, wrap = false;
        } else if (b == '\n') {
            down();
            wrap = false;
        } else if (b == '\b') {
            if (x > 0) x--;
            wrap = false;
        } else if (b == '\a') {
        } else if (b >= 32 && b <= 126) {
            if (wrap) {
                x = left, wrap = false;
                if (y == bottom && in_margins()) scrolled = true;
                down();
            }
            c[y][x] = {char(b), fg, bg};
            if (x != right && x + 1 < w)
                x++;
            else
                wrap = true;
        } else {
            flag("raw byte " + std::to_string(b));
        }
    }
}

// The cursor's column is between the margins.
bool vt::in_margins() const { return x >= left && x <= right; }

// A line feed: one row down, or on the region's bottom row a scroll of the
// region between the margins (none when the cursor is outside them); below
// the region it stops at the last row.
void vt::down() {
    if (y == bottom) {
        if (in_margins()) scroll(top, bottom, 1);
    } else if (y + 1 < h) {
        y++;
    }
}

// Rows from..to move up n rows (down when n < 0) between the margins; the
// rows they leave come in blank in the current background, as a terminal
// that erases in it does.
void vt::scroll(int from, int to, int n) {
    int span = to - from + 1;
    n = std::max(-span, std::min(span, n));
    moves++;
    auto take = [&](int to_row, int from_row, bool blank) {
        for (int k = left; k <= right; k++)
            c[to_row][k] = blank ? vt_cell{' ', fg, bg} : c[from_row][k];
    };
    if (n > 0)
        for (int r = from; r <= to; r++) take(r, r + n, r + n > to);
    else if (n < 0)
        for (int r = to; r >= from; r--) take(r, r + n, r + n < from);
}

std::string vt::row(int r) const {
    std::string t;
    for (const vt_cell &k : c[r - 1]) t += k.ch;
    return without_trailing_blanks(t);
}

// The numeric parameters of a sequence; -1 for one left out.
std::vector<int> vt::numbers(const std::string &par) {
    std::vector<int> v;
    int n = -1;
    for (char ch : par) {
        if (ch == ';')
            v.push_back(n), n = -1;
        else if (ch >= '0' && ch <= '9')
            n = (n < 0 ? 0 : n * 10) + (ch - '0');
        else
            flag("parameter " + par);
    }
    v.push_back(n);
    return v;
}

void vt::csi(const std::string &par, char f) {
    if (par == "?25" && (f == 'l' || f == 'h')) {
        visible = f == 'h';
        return;
    }
    if (par == "?69" && (f == 'l' || f == 'h')) { // DECLRMM; off, the margins are the whole width
        if (!has_margins) flag("DECLRMM on a terminal without margins");
        lrmm = f == 'h';
        left = 0, right = w - 1;
        return;
    }
    auto v = numbers(par);
    auto arg = [&](size_t k, int d) { return k < v.size() && v[k] > 0 ? v[k] : d; };
    wrap = false;
    switch (f) {
    case 'H': y = std::min(arg(0, 1), h) - 1, x = std::min(arg(1, 1), w) - 1; break;
    case 'G': x = std::min(arg(0, 1), w) - 1; break;
    case 'd': y = std::min(arg(0, 1), h) - 1; break;
    case 'A': y = std::max(0, y - arg(0, 1)); break;
    case 'B': y = std::min(h - 1, y + arg(0, 1)); break;
    case 'C': // stops at the right margin from a column left of it
        x = std::min(x <= right ? right : w - 1, x + arg(0, 1));
        break;
    case 'D': x = std::max(0, x - arg(0, 1)); break;
    case 'K':
        if (v[0] > 0) flag("EL " + par);
        for (int k = x; k < w; k++) c[y][k] = {' ', fg, bg};
        break;
    case 'X':
        for (int k = x; k < std::min(w, x + arg(0, 1)); k++) c[y][k] = {' ', fg, bg};
        break;
    case 'J': // ED: 0 from the cursor to the end, 2 the whole terminal
        if (v[0] > 0 && v[0] != 2) flag("ED " + par);
        for (int r = v[0] == 2 ? 0 : y; r < h; r++)
            for (int k = v[0] == 2 || r > y ? 0 : x; k < w; k++) c[r][k] = {' ', fg, bg};
        break;
    case 'r': { // DECSTBM: a region of two rows at least, then the cursor home
        int t = arg(0, 1), b = std::min(arg(1, h), h);
        if (t < b) top = t - 1, bottom = b - 1, x = y = 0;
        break;
    }
    case 's': { // DECSLRM with DECLRMM set, then the cursor home; else it would save the cursor
        if (!lrmm) {
            flag("CSI s without DECLRMM");
            break;
        }
        int l = arg(0, 1), r = std::min(arg(1, w), w);
        if (l < r) left = l - 1, right = r - 1, x = y = 0;
        break;
    }
    case 'S': scroll(top, bottom, arg(0, 1)); break;
    case 'T': scroll(top, bottom, -arg(0, 1)); break;
    case 'L': // IL and DL act inside the region and the margins only, from the cursor's row
        if (y >= top && y <= bottom && in_margins())
            scroll(y, bottom, -arg(0, 1)), x = lines_keep_column ? x : left;
        break;
    case 'M':
        if (y >= top && y <= bottom && in_margins())
            scroll(y, bottom, arg(0, 1)), x = lines_keep_column ? x : left;
        break;
    case 'm':
        for (int p : v) {
            if (p <= 0)
                fg = bg = -1;
            else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97))
                fg = p;
            else if (p >= 40 && p <= 47)
                bg = p;
            else
                flag("SGR " + par);
        }
        break;
    default: flag(std::string("final ") + f);
    }
}
