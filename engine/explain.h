// The words that explain the conversion to a learner: what one action did
// and why, why the syntax check refused an expression, and the table of
// priorities. Every display and the step table take their sentences from
// here. Each function writes into the caller's buffer and reads nothing
// but its arguments and prior.
#pragma once

#include "engine/engine.h"

#include <iterator>

// Room for any sentence of this file, its NUL included.
constexpr int explain_max = 256;

// A moment's sentences: the whole explanation; the same in a few words, for
// a single row of 80 columns or a column of a table; and a whole sentence
// that fits two rows of 80 columns, for where the whole takes more (the
// whole itself where it is short; "" where no such sentence is written).
// Every function below that takes them fills them in one call, each cut to
// its room and terminated.
constexpr int two_rows_max = 2 * 80 + 1;
template <int size> struct sentence_pair {
    char text[size];
    char brief[size];
    char two_rows[two_rows_max];
};
using sentences = sentence_pair<explain_max>;

// What the action a did and why, in one or two sentences that name the
// symbols and, for a push or a pop, the priorities compared; briefly, the
// symbol that moves and the priorities compared: "a to the tape",
// "push * (3 > 2)", "pop * to the tape (0 <= 3)", "drop ( and )", at most
// 30 characters. With brief_only, for a table's column written at the
// speed of copying, the few words alone and the others left empty.
void explain_action(const action &a, sentences &out, bool brief_only = false);

// Action a as step `number` of `total` of a conversion: "Step 7 of 15: "
// and explain_action; briefly, "Step 7 of 15, * read: " and the brief
// form, for a single row.
void explain_step(const action &a, int number, int total, sentences &out);

// The end of the conversion: the end marker read meets the end marker on
// the stack.
void explain_end(char *out, int n);

// Practice, where the learner predicts each action before it is shown. The
// question before action next, number `number` of `total`: the symbol read
// and the top of the stack (at the first, the whole state: the stack holds
// the end marker alone and the tape is empty), and the keys of the four
// actions: t to the tape, p push, o pop, d drop both parentheses.
void explain_question(const action &next, int number, int total, sentences &out);

// Action a has been performed: the learner predicted it (right), or asked
// for the answer; what it did and why.
void explain_judged(const action &a, bool right, sentences &out);

// Why the action the learner predicted, guess, is not next, the one the
// conversion takes: for a push or a pop, the priorities that decide against
// it. Ends with what the learner can do.
void explain_wrong(action_kind guess, const action &next, sentences &out);

// How many of the total actions of a conversion the learner predicted right
// the first time.
void explain_score(int right, int total, sentences &out);

// Why a line was refused: too long for the buffer, or refused by the syntax
// check, whose fault names the characters of the squeezed expression at
// fault, in the learner's terms. Empty for a line that was not refused.
// Briefly, the same in a few words for one row of 80 columns.
void explain_refusal(const line_outcome &o, const char *expression, sentences &out);

// The line to set under the expression to point at the fault: blanks up to
// it and a '^' under each character at fault. Empty for width 0.
void caret_line(syntax_fault at, char *out, int n);

// The table of priorities as text, every number from prior_table: a
// heading, a line per group of neighbours with the same two priorities (the
// end marker named; a dash for the priority of ) on the stack, where it
// never stands), and what the comparison decides, with the two meetings
// that decide otherwise. Lines of at most 38 characters; returns how many.
// At most the heading, a line for each symbol and the rule's two lines:
constexpr int priority_rows = int(std::size(prior_table)) + 3;
constexpr int priority_row_max = 40;
int priority_table(char out[priority_rows][priority_row_max]);

// What the two numbers of priority_table mean, for a reader who has the
// table on paper and no panel beside it: sentences of explain_max bytes at
// most. Returns how many.
constexpr int priority_meaning_rows = 1;
int priority_meaning(char out[priority_meaning_rows][explain_max]);

// The actions that the comparison of priorities does not decide, one
// sentence each, as priority_meaning writes them. Returns how many.
constexpr int priority_exception_rows = 3;
int priority_exceptions(char out[priority_exception_rows][explain_max]);
