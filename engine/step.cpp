#include "engine/engine.h"

int prior(char symb, int nmr) {
    for (const prior_row &r : prior_table)
        if (r.symb == symb) return nmr == 1 ? r.read : r.on_stack;
    return 0;
}

bool conversion_done() { return *ptr == 0 || (*ptr == '#' && *sp == '#'); }

action step() {
    action a = {action_kind::to_tape, *ptr, int(ptr - niz), *sp, 0, 0, false};
    if (is_operand(*ptr)) {
        *p2++ = *ptr++;
        return a;
    }
    if (*ptr == ')' && *sp == '(') {
        sp--, ptr++;
        a.kind = action_kind::pair_dropped;
        return a;
    }
    a.read_prior = prior(*ptr, 1), a.top_prior = prior(*sp, 2);
    if (a.read_prior > a.top_prior) {
        *++sp = *ptr++;
        a.kind = action_kind::push;
        return a;
    }
    // ptr stays: the same symbol meets the new top in the next action.
    a.kind = action_kind::pop;
    a.written = *sp != '(';
    if (a.written) *p2++ = *sp;
    sp--;
    return a;
}
