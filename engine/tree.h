// The expression tree, as the evaluation builds it: each operand pushed is
// a leaf, each combination a node of its operator over the nodes of its
// two entries. From a node: its Polish (prefix) notation, its postfix, and
// two drawings of its subtree as text, top-down and sideways. The
// drawings write rows into the caller's buffer, each row ended by '\n',
// its trailing blanks left out, the whole ended by a NUL.
#pragma once

// The most nodes: an expression of 77 characters has at most 39 operands
// and 38 operators.
constexpr int tree_nodes_max = 39 + 38;
// The deepest tree: a chain of 38 operators over 39 operands, 39 levels.
constexpr int tree_levels_max = 39;

// A node: an operand, with no children, or an operator over two.
struct tree_node {
    char symbol;
    int left, right; // node indexes; -1 for an operand
};

extern tree_node tree[tree_nodes_max]; // tree[0] up to tree[tree_count - 1]
extern int tree_count;                 // the number of nodes made

// Empties the pool of nodes; reset_evaluation does so.
void reset_tree();

// A new node of symbol over left and right (-1, -1 for an operand); its
// index, or -1 when the pool is full.
int add_tree_node(char symbol, int left, int right);

// The number of levels of the subtree at root: 1 for an operand.
int tree_levels(int root);

// The subtree at root in Polish notation, the root first, then its left
// subtree, then its right one, with no blanks: "*+abc" for (a+b)*c; and in
// postfix: "ab+c*". Each writes what fits of it into out, of n chars.
void tree_polish(int root, char *out, int n);
void tree_postfix(int root, char *out, int n);

// The size of a drawing in characters: its widest row and its rows.
struct tree_box {
    int width, height;
};

// Room for any drawing, its '\n's and its NUL: 77 rows of at most
// 4 * 38 + 1 characters.
constexpr int tree_drawing_max = tree_nodes_max * (4 * (tree_levels_max - 1) + 2) + 1;

// The top-down drawing of the subtree at root: each symbol in the column
// of its place in the infix order, so that the drawing is as wide as the
// subtree has nodes (77 at most, within 80 columns), and each level two
// rows below the one above it, its branches between:
//
//       _*       (a+b)*c, its symbols in the order a + b * c:
//      /  \      * in column 3, its operands + and c in
//      +  c      columns 1 and 4, and + over a and b in
//     / \        columns 0 and 2.
//     a b
//
// An underscore on the operator's row leads to the branch of a child that
// is not in the next column.
tree_box tree_top_down_box(int root);
void draw_tree_top_down(int root, char *out, int n);

// The sideways drawing of the subtree at root: one node a row, the root
// at the left, each child below its operator and indented by one step,
// the left child first:
//
//     *
//     +-- +
//     |   +-- a
//     |   `-- b
//     `-- c
//
// The step is the widest of 4, 3 and 2 columns that fits the drawing in
// `columns` columns, 2 where none does: a node of level k (the root at
// level 1) starts at column step * (k - 1), and a tree of 39 levels, the
// deepest, then ends at column 2 * 38 + 1 = 77, so that every tree fits 80
// columns.
int tree_sideways_step(int root, int columns);
tree_box tree_sideways_box(int root, int columns);
void draw_tree_sideways(int root, int columns, char *out, int n);
