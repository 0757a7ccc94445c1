#include "engine/evaluate.h"

#include <cstring>

entry vstack[value_stack_max];
int vdepth;
char *p3;

namespace {

// Appends the n characters at s to e's text, as far as it has room.
void append(entry &e, const char *s, int n) {
    if (n > entry_text_max - 1 - e.len) n = entry_text_max - 1 - e.len;
    memcpy(e.text + e.len, s, size_t(n));
    e.len += n;
    e.text[e.len] = 0;
}

entry operand(char c) {
    entry e = {};
    append(e, &c, 1);
    e.digits = c >= '0' && c <= '9';
    e.known = e.digits ? known({c - '0', 1}) : unknown();
    if (e.digits) e.value = whole(c - '0');
    e.node = add_tree_node(c, -1, -1);
    return e;
}

// (l op r): its text, and its value or the fault that keeps it from one,
// as the comment at the head of evaluate.h says. An undefined part is
// named first, the left one before the right one.
entry combination(const entry &l, char op, const entry &r) {
    entry e = {};
    append(e, "(", 1);
    append(e, l.text, l.len);
    append(e, &op, 1);
    append(e, r.text, r.len);
    append(e, ")", 1);
    e.digits = l.digits && r.digits;
    e.node = add_tree_node(op, l.node, r.node);
    if (is_undefined(l.fault) || is_undefined(r.fault)) {
        e.fault = is_undefined(l.fault) ? l.fault : r.fault;
        e.inherited = true;
        return e;
    }
    e.fault = combine(op, l.known, r.known, e.known);
    if (is_undefined(e.fault) || !e.digits) return e;
    if (!e.known.exact || !e.known.defined || !narrow(e.known.v, e.value)) {
        e.fault = arith_fault::too_large;
        e.inherited = l.fault == arith_fault::too_large || r.fault == arith_fault::too_large;
    }
    return e;
}

// The operands and operators of an expression, and the span of symbols
// that each pair of parentheses encloses.
struct grouping {
    char symbols[80];
    int count;
    int first[40], last[40]; // by pair, in the order the pairs close
    int pairs;

    bool has(int f, int l) const {
        for (int k = 0; k < pairs; k++)
            if (first[k] == f && last[k] == l) return true;
        return false;
    }
};

// The grouping of s, up to its end marker or its NUL; false when its
// parentheses are unbalanced or enclose nothing, or it does not fit.
bool group(const char *s, grouping &g) {
    int open[40], depth = 0;
    g.count = g.pairs = 0;
    for (; *s && *s != '#'; s++) {
        if (*s == '(') {
            if (depth == 40) return false;
            open[depth++] = g.count;
        } else if (*s == ')') {
            if (depth == 0 || g.pairs == 40 || open[depth - 1] == g.count) return false;
            g.first[g.pairs] = open[--depth], g.last[g.pairs++] = g.count - 1;
        } else {
            if (g.count == 80) return false;
            g.symbols[g.count++] = *s;
        }
    }
    return depth == 0;
}

} // namespace

void reset_evaluation() {
    vdepth = 0;
    reset_tree();
    p3 = buf;
}

bool evaluation_done() { return p3 >= p2; }

evaluation_kind next_evaluation_kind() {
    return is_operand(*p3) ? evaluation_kind::push : evaluation_kind::combine;
}

evaluation_action evaluation_step() {
    evaluation_action a = {};
    a.kind = next_evaluation_kind();
    a.read = *p3;
    a.read_at = int(p3 - buf);
    p3++;
    if (a.kind == evaluation_kind::push) {
        a.pushed = operand(a.read);
        if (vdepth < value_stack_max) vstack[vdepth++] = a.pushed;
        return a;
    }
    // The right operand is on the top, its left one below it.
    const entry &r = vstack[vdepth - 1], &l = vstack[vdepth - 2];
    a.left_len = l.len;
    a.pushed = combination(l, a.read, r);
    vstack[--vdepth - 1] = a.pushed;
    return a;
}

bool rebuilds(const char *text, const char *squeezed) {
    grouping t, s;
    if (!group(text, t) || !group(squeezed, s) || t.count != s.count) return false;
    if (memcmp(t.symbols, s.symbols, size_t(t.count))) return false;
    for (int k = 0; k < s.pairs; k++)
        if (s.first[k] < s.last[k] && !t.has(s.first[k], s.last[k])) return false;
    return true;
}
