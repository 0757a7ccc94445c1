/*
 * Performs the conversion one action at a time: next_action only reads the input symbol and the
 * stack top to choose, and step then moves the pointers to match.
 */
#include "engine/engine.h"

int prior(char symb, int nmr) {
    for (const prior_row &r : prior_table)
        if (r.symb == symb) return nmr == 1 ? r.read : r.on_stack;
    return 0;
}

bool conversion_done() { return *ptr == 0 || (*ptr == '#' && *sp == '#'); }

action next_action() {
    action a = {action_kind::to_tape, *ptr, int(ptr - niz), *sp, 0, 0, false};
    if (is_operand(*ptr)) return a;
    if (*ptr == ')' && *sp == '(') {
        a.kind = action_kind::pair_dropped;
        return a;
    }
    a.read_prior = prior(*ptr, 1), a.top_prior = prior(*sp, 2);
    // On a tie the stack top is popped first.
    if (a.read_prior > a.top_prior) {
        a.kind = action_kind::push;
        return a;
    }
    a.kind = action_kind::pop;
    a.written = *sp != '(';
    return a;
}

action step() {
    action a = next_action();
    switch (a.kind) {
    case action_kind::to_tape: *p2++ = *ptr++; break;
    case action_kind::pair_dropped: sp--, ptr++; break;
    case action_kind::push: *++sp = *ptr++; break;
    case action_kind::pop:
        // ptr stays: the same symbol meets the new top in the next action.
        if (a.written) *p2++ = *sp;
        sp--;
        break;
    }
    return a;
}

// An operator or '(' enters the stack and later leaves it, hence 2; ')' adds nothing, since
// dropping the pair is already counted at its '('. For (a+b)*c: 2+1+2+1+0+2+1 = 9.
int action_count() {
    int n = 0;
    for (const char *p = niz; *p; p++) {
        char_class c = class_of(*p);
        n += c == char_class::operand ? 1 : c == char_class::binary_op ? 2 : 0;
        n += c == char_class::open_paren ? 2 : 0;
    }
    return n;
}
