// The words that explain the evaluation to a learner: what each action did
// to the value stack, what the value of an entry is, and what the last
// entry says about the input. Every display and handout takes them from
// here. Each function writes into the caller's buffer and reads nothing but
// its arguments.
#pragma once

#include "engine/evaluate.h"

// Room for any sentence of this file, its NUL included: a combination
// names both operands and the whole, each up to the longest entry, and a
// value of two 19-digit numbers.
constexpr int evaluation_explain_max = 3 * entry_text_max + 2 * fraction_text_max + 96;

// What the entry's value column shows: the value ("6", "7/2"), "undefined",
// "too large", or nothing when a letter stands in it.
void value_text(const entry &e, char *out, int n);

// What action a did: the operand pushed and its value, or the two entries
// popped, the combination pushed and its value, or why it has none.
void explain_evaluation_action(const evaluation_action &a, char *out, int n);

// The same in a few words, for a column of a table: "push b", "b*c = 6",
// "8/0: undefined".
void explain_evaluation_action_briefly(const evaluation_action &a, char *out, int n);

// The end of the evaluation: the last entry set beside the squeezed input
// (its end marker optional), which it rebuilds with the grouping made
// explicit, and its value where it has one.
void explain_evaluation_end(const entry &last, const char *squeezed, char *out, int n);
