#include "engine/tree.h"

#include "engine/sentence.h"

tree_node tree[tree_nodes_max];
int tree_count;

namespace {

bool is_node(int k) { return k >= 0 && k < tree_count; }
bool is_leaf(int k) { return tree[k].left < 0; }

void prefix(int k, sentence &s) {
    s.symbol(tree[k].symbol);
    if (is_leaf(k)) return;
    prefix(tree[k].left, s);
    prefix(tree[k].right, s);
}

void postfix(int k, sentence &s) {
    if (!is_leaf(k)) {
        postfix(tree[k].left, s);
        postfix(tree[k].right, s);
    }
    s.symbol(tree[k].symbol);
}

// Where the top-down drawing puts each node of a subtree: its column, its
// place in the infix order, and its level; the nodes in that order.
struct layout {
    int col[tree_nodes_max], level[tree_nodes_max];
    int nodes[tree_nodes_max];
    int count, levels;
};

void place(int k, int level, layout &l) {
    if (!is_leaf(k)) place(tree[k].left, level + 1, l);
    l.col[k] = l.count;
    l.level[k] = level;
    l.nodes[l.count++] = k;
    if (level + 1 > l.levels) l.levels = level + 1;
    if (!is_leaf(k)) place(tree[k].right, level + 1, l);
}

layout lay_out(int root) {
    layout l;
    l.count = l.levels = 0;
    if (is_node(root)) place(root, 0, l);
    return l;
}

// The rows of grid, each up to width characters, without their trailing
// blanks, into s.
void rows(const char (*grid)[tree_nodes_max], int height, int width, sentence &s) {
    for (int r = 0; r < height; r++) {
        int w = width;
        while (w > 0 && grid[r][w - 1] == ' ') w--;
        s.put(grid[r], size_t(w));
        s.symbol('\n');
    }
}

int nodes_in(int k) {
    return is_leaf(k) ? 1 : 1 + nodes_in(tree[k].left) + nodes_in(tree[k].right);
}

// The row of node k, then those of its subtree. lead holds, for each level
// above k's but the root's, a bar where a right sibling is still to come;
// k's own branch is drawn as the last child's when last.
void sideways(int k, int step, bool root, bool last, char *lead, int lead_len, sentence &s) {
    if (!root) {
        s.put(lead, size_t(lead_len));
        char branch[4] = {last ? '`' : '+', '-', '-', ' '};
        if (step < 4) branch[step - 1] = step == 3 ? ' ' : '-';
        s.put(branch, size_t(step));
    }
    s.symbol(tree[k].symbol);
    s.symbol('\n');
    if (is_leaf(k)) return;
    int len = lead_len;
    if (!root) {
        for (int i = 0; i < step; i++) lead[len + i] = ' ';
        if (!last) lead[len] = '|';
        len += step;
    }
    sideways(tree[k].left, step, false, false, lead, len, s);
    sideways(tree[k].right, step, false, true, lead, len, s);
}

} // namespace

void reset_tree() { tree_count = 0; }

int add_tree_node(char symbol, int left, int right) {
    if (tree_count == tree_nodes_max) return -1;
    tree[tree_count] = {symbol, left, right};
    return tree_count++;
}

int tree_levels(int root) {
    if (!is_node(root)) return 0;
    if (is_leaf(root)) return 1;
    int l = tree_levels(tree[root].left), r = tree_levels(tree[root].right);
    return 1 + (l > r ? l : r);
}

void tree_polish(int root, char *out, int n) {
    sentence s(out, n);
    if (is_node(root)) prefix(root, s);
}

void tree_postfix(int root, char *out, int n) {
    sentence s(out, n);
    if (is_node(root)) postfix(root, s);
}

tree_box tree_top_down_box(int root) {
    layout l = lay_out(root);
    return {l.count, l.levels ? 2 * l.levels - 1 : 0};
}

void draw_tree_top_down(int root, char *out, int n) {
    sentence s(out, n);
    layout l = lay_out(root);
    char grid[2 * tree_levels_max - 1][tree_nodes_max];
    int height = l.levels ? 2 * l.levels - 1 : 0;
    memset(grid, ' ', sizeof grid);
    for (int i = 0; i < l.count; i++) {
        int k = l.nodes[i], r = 2 * l.level[k], c = l.col[k];
        grid[r][c] = tree[k].symbol;
        if (is_leaf(k)) continue;
        int left = l.col[tree[k].left], right = l.col[tree[k].right];
        for (int j = left + 1; j < right; j++)
            if (j != c) grid[r][j] = '_';
        grid[r + 1][left] = '/';
        grid[r + 1][right] = '\\';
    }
    rows(grid, height, l.count, s);
}

int tree_sideways_step(int root, int columns) {
    int levels = tree_levels(root);
    for (int step = 4; step > 2; step--)
        if (step * (levels - 1) + 1 <= columns) return step;
    return 2;
}

tree_box tree_sideways_box(int root, int columns) {
    if (!is_node(root)) return {0, 0};
    return {tree_sideways_step(root, columns) * (tree_levels(root) - 1) + 1, nodes_in(root)};
}

void draw_tree_sideways(int root, int columns, char *out, int n) {
    sentence s(out, n);
    if (!is_node(root)) return;
    char lead[4 * (tree_levels_max - 1)];
    sideways(root, tree_sideways_step(root, columns), true, false, lead, 0, s);
}
