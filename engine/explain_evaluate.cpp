/*
 * Turns the actions of a value-stack evaluation into English, in a full and a brief form. The
 * action, step and judged functions all draw their wording from action_text and action_brief,
 * which recover both operands by cutting up the text of the entry just pushed. Faults become words
 * in value_text and reason. No state is kept between calls, so the functions can be called in any
 * order.
 */
#include "engine/explain_evaluate.h"

#include "engine/sentence.h"

#include <cstring>

namespace {

// The columns of a single row.
constexpr int row_max = 80;

// Why an entry has no value, said after "its value is undefined: ".
const char *reason(arith_fault f) {
    // There is no default case, so a compiler that checks switches over enums can point out a
    // fault added later without a text. The strings are to be passed as arguments to %s: used as a
    // format, the one that begins with % would be misread.
    switch (f) {
    case arith_fault::division_by_zero: return "division by zero";
    case arith_fault::remainder_of_fraction: return "% is defined on integers only";
    case arith_fault::fractional_exponent: return "the exponent is not an integer";
    case arith_fault::too_large: return "it does not fit a 64-bit numerator and denominator";
    case arith_fault::none: break;
    }
    return "";
}

// The three parts of a combination's text, (left op right).
struct parts {
    // Both operands point into the entry's own text and have no NUL after them, so they are
    // printed with %.*s and their length, and last only as long as the action does.
    const char *left;
    int left_len;
    char op;
    const char *right;
    int right_len;
};

// Relies on the text being exactly one parenthesis, left, a one-character operator, right, one
// parenthesis: three characters besides the operands. For "((2*3)+4)", len 9 and left_len 5, left
// is "(2*3)", the operator is at index 6, and right starts at 7 with length 9 - 3 - 5 = 1. Only
// for combinations, never for a pushed operand.
parts split(const evaluation_action &a) {
    const entry &e = a.pushed;
    return {e.text + 1, a.left_len, e.text[1 + a.left_len], e.text + 2 + a.left_len,
            e.len - 3 - a.left_len};
}

// What action a did, into the n bytes at out.
void action_text(const evaluation_action &a, char *out, int n) {
    sentence s(out, n);
    const entry &e = a.pushed;
    if (a.kind == evaluation_kind::push) {
        // An operand with digits set also has its value stated; for another, such as a letter,
        // there is none to state.
        if (e.digits)
            s.add("%c is pushed: its value is %c.", a.read, a.read);
        else
            s.add("%c is pushed on the value stack.", a.read);
        return;
    }
    // The operands' order said, and the entry pushed as the value stack
    // shows it, parenthesised.
    parts p = split(a);
    s.add("%.*s and %.*s are popped; %.*s is the left operand, %.*s the right: %s is pushed",
          p.left_len, p.left, p.right_len, p.right, p.left_len, p.left, p.right_len, p.right,
          e.text);
    char value[fraction_text_max];
    // With neither a value nor a fault, as when a letter stands in the entry, nothing is added and
    // the sentence ends at "is pushed."
    if (has_value(e)) {
        fraction_text(e.value, value, sizeof value);
        s.add(", its value is %s", value);
    } else if (e.fault != arith_fault::none) {
        s.add(", its value is %s", is_undefined(e.fault) ? "undefined" : "too large");
        if (e.inherited) s.add(", as is that of a part of it");
        // An undefined value names its cause even when inherited: 1 added to (8/0) gives
        // "undefined, as is that of a part of it: division by zero". An inherited "too large"
        // stops before the cause.
        if (!e.inherited || is_undefined(e.fault)) s.add(": %s", reason(e.fault));
    }
    s.add(".");
}

// The same in a few words.
void action_brief(const evaluation_action &a, char *out, int n) {
    sentence s(out, n);
    if (a.kind == evaluation_kind::push) {
        s.add("push %c", a.read);
        return;
    }
    parts p = split(a);
    s.add("%.*s%c%.*s", p.left_len, p.left, p.op, p.right_len, p.right);
    char value[fraction_text_max];
    value_text(a.pushed, value, sizeof value);
    // value_text also returns words for a fault, so "=" is kept for real values, a colon
    // introduces "undefined" or "too large", and an empty text adds nothing.
    if (has_value(a.pushed))
        s.add(" = %s", value);
    else if (*value)
        s.add(": %s", value);
}

} // namespace

// Faults are tested first, so e.value is read only for an entry without one.
void value_text(const entry &e, char *out, int n) {
    sentence s(out, n);
    if (is_undefined(e.fault))
        s.add("undefined");
    else if (e.fault == arith_fault::too_large)
        s.add("too large");
    else if (e.digits)
        fraction_text(e.value, out, n);
}

void explain_entry(const entry &e, char *out, int n) {
    sentence s(out, n);
    s.add("%s", e.text);
    char value[fraction_text_max];
    value_text(e, value, sizeof value);
    // A lone number would otherwise read "7 = 7"; an entry with a letter has no value text and is
    // shown bare.
    if (!*value || strcmp(value, e.text) == 0) return;
    s.add(" = %s", value);
    if (is_undefined(e.fault)) s.add(": %s", reason(e.fault));
}

void explain_evaluation_end(const entry &last, const char *squeezed, char *out, int n) {
    sentence s(out, n);
    // The length stops at the end marker or the NUL, so "2*3#" and "2*3" are both quoted as "2*3".
    int input_len = 0;
    while (squeezed[input_len] && squeezed[input_len] != '#') input_len++;
    // On a mismatch the value is left out, since it would not be the value of the input.
    if (!rebuilds(last.text, squeezed)) {
        s.add("The value stack holds %s, which does not rebuild the input %.*s.", last.text,
              input_len, squeezed);
        return;
    }
    s.add("The value stack holds %s: the input %.*s with its grouping made explicit.", last.text,
          input_len, squeezed);
    if (has_value(last)) {
        char value[fraction_text_max];
        fraction_text(last.value, value, sizeof value);
        s.add(" Its value is %s.", value);
    } else if (last.fault != arith_fault::none) {
        s.add(" Its value is %s: %s.", is_undefined(last.fault) ? "undefined" : "too large",
              reason(last.fault));
    }
}

void explain_evaluation_action(const evaluation_action &a, evaluation_sentences &out,
                               bool brief_only) {
    sentence_writers w(out);
    // The brief form is written in either case; brief_only skips the longer formatting of
    // action_text.
    w.brief.with([&](char *to, int n) { action_brief(a, to, n); });
    if (!brief_only) w.text.with([&](char *to, int n) { action_text(a, to, n); });
}

void explain_evaluation_step(const evaluation_action &a, int number, int total,
                             evaluation_sentences &out) {
    sentence_writers w(out);
    sentence &s = w.text, &b = w.brief;
    s.add("Evaluation step %d of %d: ", number, total);
    // Writes directly behind the prefix, in the room that is left. s.len still marks the end of
    // the prefix afterwards, so nothing more can be added to s here.
    action_text(a, out.text + s.len, s.n - s.len);
    b.add("Evaluation %d of %d: ", number, total);
    b.with([&](char *to, int n) { action_brief(a, to, n); });
    // A single row holds it: where the entries' texts are too long for
    // one, the operator and what became of the value.
    if (b.len > row_max) {
        // Only a combination gets this long, since a push adds just a few characters to the
        // prefix. Resetting len to 0 starts the row afresh without the operands, for example
        // "Evaluation 3 of 5: * on the top two = 6".
        char value[fraction_text_max];
        value_text(a.pushed, value, sizeof value);
        b.len = 0;
        b.add("Evaluation %d of %d: %c on the top two%s%s", number, total, a.read,
              has_value(a.pushed) ? " = "
              : *value            ? ": "
                                  : "",
              value);
    }
}

void explain_evaluation_question(char read, int number, int total, evaluation_sentences &out) {
    sentence_writers w(out);
    sentence &s = w.text, &b = w.brief;
    s.add("Evaluation step %d of %d: the symbol read is %c. ", number, total, read);
    // Only the first question spells out the two keys and the empty stack; later ones assume the
    // learner has seen them.
    if (number == 1)
        s.add("The value stack is empty. Next: p push it on the value stack, or c combine the "
              "top two entries with it?");
    else
        s.add("p or c?");
    b.add("Evaluation %d of %d: %c read. %s?", number, total, read,
          number == 1 ? "p push, c combine" : "p c");
}

void explain_evaluation_judged(const evaluation_action &a, bool right, evaluation_sentences &out) {
    sentence_writers w(out);
    sentence &s = w.text, &b = w.brief;
    // verdict receives the same writers that describe a step, so an action is worded alike in both
    // places.
    verdict(s, right, false, [&](char *to, int n) { action_text(a, to, n); });
    verdict(b, right, true, [&](char *to, int n) { action_brief(a, to, n); });
}

void explain_evaluation_wrong(evaluation_kind guess, char read, evaluation_sentences &out) {
    sentence_writers w(out);
    sentence &s = w.text, &b = w.brief;
    // Assumes the guess is wrong: the kind of symbol is inferred from the guess, not from read. A
    // rejected push means an operator, a rejected combine an operand, so a call with a correct
    // guess would state a falsehood.
    bool push = guess == evaluation_kind::push;
    if (push)
        s.add("Not push: %c is an operator, and an operator pops the top two entries and pushes "
              "their combination.",
              read);
    else
        s.add("Not combine: %c is an operand, and an operand is pushed on the value stack as it "
              "is.",
              read);
    s.add(" Try again, or press Space for the answer.");
    // The fixed "an" fits both words that can follow it.
    b.add("%s: %c is an %s. Again: p c, or Space.", push ? "Not push" : "Not combine", read,
          push ? "operator" : "operand");
}

void explain_evaluation_score(int right, int total, evaluation_sentences &out) {
    sentence_writers w(out);
    sentence &s = w.text, &b = w.brief;
    s.add("You predicted %d of the %d evaluation steps right the first time.", right, total);
    b.add("%d of %d evaluation steps right", right, total);
}
