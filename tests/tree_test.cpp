// The expression tree the evaluation builds: its Polish notation, its
// postfix, and its drawings as text.
#include "convert_line.h"
#include "engine/engine.h"
#include "engine/evaluate.h"
#include "engine/tree.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Converts line, then evaluates the tape, calling each after every
// action; the root of the tree is then vstack[0].node.
template <class F> void evaluate(const char *line, F each) {
    convert(line);
    if (::testing::Test::HasFatalFailure()) return;
    reset_evaluation();
    while (!evaluation_done()) {
        evaluation_step();
        each();
    }
    ASSERT_EQ(vdepth, 1) << line;
}

void evaluate(const char *line) {
    evaluate(line, [] {});
}

std::string polish(int root) {
    char out[tree_nodes_max + 1];
    tree_polish(root, out, sizeof out);
    return out;
}

std::string postfix(int root) {
    char out[tree_nodes_max + 1];
    tree_postfix(root, out, sizeof out);
    return out;
}

std::string sideways(int root, int columns) {
    static char out[tree_drawing_max];
    draw_tree_sideways(root, columns, out, sizeof out);
    return out;
}

std::string top_down(int root) {
    static char out[tree_drawing_max];
    draw_tree_top_down(root, out, sizeof out);
    return out;
}

// The size of a drawing: its widest row and its rows.
tree_box measure(const std::string &drawing) {
    tree_box b = {0, 0};
    for (size_t at = 0; at < drawing.size(); b.height++) {
        size_t end = drawing.find('\n', at);
        if (end == std::string::npos) return {-1, -1}; // every row ends with '\n'
        if (int(end - at) > b.width) b.width = int(end - at);
        at = end + 1;
    }
    return b;
}

// The Polish notation of a fully parenthesised expression: an operand, or
// (left op right).
std::string prefix_of(const std::string &t) {
    if (t.size() == 1) return t;
    for (size_t i = 1, depth = 0; i + 1 < t.size(); i++) {
        if (t[i] == '(') depth++;
        if (t[i] == ')') depth--;
        if (depth == 0 && t[i] != ')' && !is_operand(t[i]))
            return t[i] + prefix_of(t.substr(1, i - 1)) +
                   prefix_of(t.substr(i + 1, t.size() - i - 2));
    }
    return "?";
}

// Expressions, their trees drawn sideways on 80 columns, their Polish
// notation and their postfix, which is the tape the conversion wrote.
TEST(tree, SidewaysPolishAndPostfix) {
    const struct {
        const char *line, *drawing, *polish, *postfix;
    } cases[] = {
        {"a", "a\n", "a", "a"},
        {"((a))", "a\n", "a", "a"},
        {"a+b", "+\n+-- a\n`-- b\n", "+ab", "ab+"},
        {"(a+b)*c", "*\n+-- +\n|   +-- a\n|   `-- b\n`-- c\n", "*+abc", "ab+c*"},
        {"a+b*c", "+\n+-- a\n`-- *\n    +-- b\n    `-- c\n", "+a*bc", "abc*+"},
        {"a^b^c", "^\n+-- a\n`-- ^\n    +-- b\n    `-- c\n", "^a^bc", "abc^^"}, // to the right
        {"a-b-c", "-\n+-- -\n|   +-- a\n|   `-- b\n`-- c\n", "--abc", "ab-c-"},
        {"1+2*3-4/5%6^7",
         "-\n"
         "+-- +\n"
         "|   +-- 1\n"
         "|   `-- *\n"
         "|       +-- 2\n"
         "|       `-- 3\n"
         "`-- %\n"
         "    +-- /\n"
         "    |   +-- 4\n"
         "    |   `-- 5\n"
         "    `-- ^\n"
         "        +-- 6\n"
         "        `-- 7\n",
         "-+1*23%/45^67", "123*+45/67^%-"},
    };
    for (const auto &c : cases) {
        evaluate(c.line);
        int root = vstack[0].node;
        EXPECT_EQ(sideways(root, 80), c.drawing) << c.line;
        EXPECT_EQ(polish(root), c.polish) << c.line;
        EXPECT_EQ(postfix(root), c.postfix) << c.line;
        EXPECT_EQ(postfix(root), std::string(buf, p2)) << c.line;
    }
}

// The step of the sideways drawing narrows to fit the columns given, down
// to 2, and is 2 even where that does not fit.
TEST(tree, SidewaysStepFitsTheColumns) {
    const struct {
        int columns, step;
        const char *drawing;
    } cases[] = {
        {9, 4, "*\n+-- +\n|   +-- a\n|   `-- b\n`-- c\n"},
        {8, 3, "*\n+- +\n|  +- a\n|  `- b\n`- c\n"},
        {5, 2, "*\n+-+\n| +-a\n| `-b\n`-c\n"},
        {3, 2, "*\n+-+\n| +-a\n| `-b\n`-c\n"},
    };
    evaluate("(a+b)*c");
    for (const auto &c : cases) {
        int root = vstack[0].node;
        EXPECT_EQ(tree_sideways_step(root, c.columns), c.step) << c.columns;
        EXPECT_EQ(sideways(root, c.columns), c.drawing) << c.columns;
        tree_box b = tree_sideways_box(root, c.columns);
        EXPECT_EQ(b.width, 2 * c.step + 1) << c.columns;
        EXPECT_EQ(b.height, 5) << c.columns;
    }
}

TEST(tree, TopDown) {
    const struct {
        const char *line, *drawing;
    } cases[] = {
        {"a", "a\n"},
        {"a+b", " +\n/ \\\na b\n"},
        {"(a+b)*c", "  _*\n /  \\\n +  c\n/ \\\na b\n"},
        {"a^b^c", " ^_\n/  \\\na  ^\n  / \\\n  b c\n"},
        {"(a+b)*(c-d)/e", "    ___/\n"
                          "   /    \\\n"
                          "  _*_   e\n"
                          " /   \\\n"
                          " +   -\n"
                          "/ \\ / \\\n"
                          "a b c d\n"},
        {"1+2*3-4/5%6^7", "  ___-___\n"
                          " /       \\\n"
                          " +_     _%_\n"
                          "/  \\   /   \\\n"
                          "1  *   /   ^\n"
                          "  / \\ / \\ / \\\n"
                          "  2 3 4 5 6 7\n"},
    };
    for (const auto &c : cases) {
        evaluate(c.line);
        int root = vstack[0].node;
        EXPECT_EQ(top_down(root), c.drawing) << c.line;
        tree_box b = tree_top_down_box(root), m = measure(c.drawing);
        EXPECT_EQ(b.width, m.width) << c.line;
        EXPECT_EQ(b.height, m.height) << c.line;
    }
}

// A random fully parenthesised expression of ops operators.
std::string random_expression(std::mt19937 &rng, int ops) {
    if (ops == 0) return std::string(1, "abxy0179"[rng() % 8]);
    int left = int(rng() % unsigned(ops));
    return "(" + random_expression(rng, left) + "+-*/%^"[rng() % 6] +
           random_expression(rng, ops - 1 - left) + ")";
}

// Over generated expressions, after every action each entry of the value
// stack has the tree of the sub-expression it rebuilds, and the drawings
// are of the size they report.
TEST(tree, EveryEntryHasItsTree) {
    std::mt19937 rng(7);
    for (int k = 0; k < 500; k++) {
        std::string line = random_expression(rng, int(rng() % 20)); // 77 characters at most
        if (line.size() > 1) line = line.substr(1, line.size() - 2);
        evaluate(line.c_str(), [&] {
            for (int i = 0; i < vdepth; i++)
                ASSERT_EQ(polish(vstack[i].node), prefix_of(vstack[i].text)) << line;
        });
        int root = vstack[0].node;
        EXPECT_EQ(postfix(root), std::string(buf, p2)) << line;
        for (int columns : {80, 20}) {
            tree_box b = tree_sideways_box(root, columns), m = measure(sideways(root, columns));
            EXPECT_EQ(b.width, m.width) << line;
            EXPECT_EQ(b.height, m.height) << line;
        }
        tree_box b = tree_top_down_box(root), m = measure(top_down(root));
        EXPECT_EQ(b.width, m.width) << line;
        EXPECT_EQ(b.height, m.height) << line;
    }
}

// The longest expressions make 77 nodes, and the deepest trees, of 39
// levels, are drawn within 80 columns both ways.
TEST(tree, LongestExpressionsFit80Columns) {
    std::string right = "a", left = "a";
    for (int k = 0; k < 38; k++) right += "^b", left += "-b";
    for (const std::string &line : {right, left}) {
        evaluate(line.c_str());
        int root = vstack[0].node;
        EXPECT_EQ(tree_count, tree_nodes_max) << line;
        EXPECT_EQ(tree_levels(root), tree_levels_max) << line;
        EXPECT_EQ(polish(root).size(), 77u) << line;
        tree_box sw = tree_sideways_box(root, 80), m = measure(sideways(root, 80));
        EXPECT_EQ(sw.width, 77) << line;
        EXPECT_EQ(m.width, 77) << line;
        EXPECT_EQ(m.height, 77) << line;
        tree_box td = tree_top_down_box(root);
        EXPECT_EQ(td.width, 77) << line;
        EXPECT_EQ(td.height, 2 * 39 - 1) << line;
        EXPECT_EQ(measure(top_down(root)).width, 77) << line;
    }
    // The step is the widest that fits: 4 up to 20 levels, 3 up to 27.
    const struct { int levels, step; } steps[] = {{20, 4}, {21, 3}, {27, 3}, {28, 2}};
    for (const auto &s : steps) {
        std::string line = "a";
        for (int k = 1; k < s.levels; k++) line += "^a";
        evaluate(line.c_str());
        EXPECT_EQ(tree_sideways_step(vstack[0].node, 80), s.step) << s.levels;
        EXPECT_LE(tree_sideways_box(vstack[0].node, 80).width, 80) << s.levels;
    }
}

// Each evaluation starts a tree afresh.
TEST(tree, ResetEmptiesTheTree) {
    evaluate("a+b");
    evaluate("c");
    EXPECT_EQ(tree_count, 1);
    EXPECT_EQ(polish(vstack[0].node), "c");
    EXPECT_EQ(polish(-1), "");
    EXPECT_EQ(top_down(-1), "");
}

} // namespace
