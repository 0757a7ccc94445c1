// The words that explain the evaluation to a learner: what each action did
// to the value stack, what the value of an entry is, and what the last
// entry says about the input. Every display and handout takes them from
// here. Each function writes into the caller's buffer and reads nothing but
// its arguments.
#pragma once

#include "engine/evaluate.h"
#include "engine/explain.h"

// Room for any sentence of this file, its NUL included: a combination
// names both operands twice and the whole, together less than three of the
// longest entry, and a value of two 19-digit numbers.
constexpr int evaluation_explain_max = 3 * entry_text_max + 2 * fraction_text_max + 160;

// What the entry's value column shows: the value ("6", "7/2"), "undefined",
// "too large", or nothing when a letter stands in it.
void value_text(const entry &e, char *out, int n);

// An entry as a row of the value stack shows it: its text, then " = " and
// its value where the value says more than the text ("(2*3) = 6", but "7"),
// "undefined" with the reason, or "too large".
void explain_entry(const entry &e, char *out, int n);

// A moment's sentences, as explain.h keeps them; the evaluation writes no
// two-row form: its sentences stand in the trace window's rows.
using evaluation_sentences = sentence_pair<evaluation_explain_max>;

// What action a did: the operand pushed and its value, or the two entries
// popped, the combination pushed and its value, or why it has none;
// briefly, for a column of a table: "push b", "b*c = 6", "8/0: undefined";
// with brief_only, that alone, the sentence left empty.
void explain_evaluation_action(const evaluation_action &a, evaluation_sentences &out,
                               bool brief_only = false);

// The end of the evaluation: the last entry set beside the squeezed input
// (its end marker optional), which it rebuilds with the grouping made
// explicit, and its value where it has one.
void explain_evaluation_end(const entry &last, const char *squeezed, char *out, int n);

// Action a as step `number` of the `total` of an evaluation: "Evaluation
// step 3 of 5: " and explain_evaluation_action; briefly, for a single row,
// "Evaluation 3 of 5: " and the brief form.
void explain_evaluation_step(const evaluation_action &a, int number, int total,
                             evaluation_sentences &out);

// Practice over the evaluation, where the learner predicts each action
// before it is shown. The question before action number `number` of
// `total`, which reads the symbol `read`: p an operand is pushed, or c an
// operator combines the top two.
void explain_evaluation_question(char read, int number, int total, evaluation_sentences &out);

// Action a has been performed: the learner predicted it (right), or asked
// for the answer; what it did.
void explain_evaluation_judged(const evaluation_action &a, bool right, evaluation_sentences &out);

// Why the action the learner predicted, guess, is not the one the symbol
// read calls for. Ends with what the learner can do.
void explain_evaluation_wrong(evaluation_kind guess, char read, evaluation_sentences &out);

// How many of the total actions of an evaluation the learner predicted
// right the first time.
void explain_evaluation_score(int right, int total, evaluation_sentences &out);
