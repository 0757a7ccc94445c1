// The evaluation: the output tape read back from left to right on a value
// stack, one action at a time. An operand is pushed; an operator pops its
// right operand, then its left one, and pushes their combination. Each
// entry rebuilds the sub-expression it stands for, fully parenthesised,
// and its exact value where every operand in it is a digit.
//
// What an entry shows: "undefined" where no value of its letters could
// mend it, that is where a part is undefined, or its operator is undefined
// whatever the unknown values of its parts are (see combine); otherwise,
// with a letter in it, nothing, never "too large"; with digits only, its
// value where it is exact and its reduced numerator and denominator fit 64
// bits, and "too large" where they do not, or where a part that leaves 128
// bits keeps the value from being had.
#pragma once

#include "engine/buffers.h"
#include "engine/fraction.h"
#include "engine/number.h"
#include "engine/tree.h"

// The longest text of an entry, its NUL included. An expression of 77
// characters, the most that passes the syntax check, has at most 39
// operands and 38 operators, and its fully parenthesised form adds a pair
// for each operator: 39 + 38 + 2 * 38 characters.
constexpr int entry_text_max = 39 + 38 + 2 * 38 + 1;
// The deepest value stack: every operand of such an expression on it.
constexpr int value_stack_max = 39;

// One entry of the value stack.
struct entry {
    char text[entry_text_max]; // the sub-expression: an operand, or (left op right)
    int len;                   // strlen(text)
    bool digits;               // every operand in it is a digit
    arith_fault fault;         // why it has no value; a part's fault spreads to the whole
    bool inherited;            // fault came from a part, not from its own operator
    fraction value;            // the value, when digits and no fault
    number known;              // what is known of the value, letters and sizes alike
    int node;                  // its node in the expression tree
};

// The entry has a value to show: every operand a digit, and no fault.
inline bool has_value(const entry &e) { return e.digits && e.fault == arith_fault::none; }

extern entry vstack[value_stack_max]; // the value stack, vstack[0] up to vstack[vdepth - 1]
extern int vdepth;                    // the number of entries on it
extern char *p3;                      // read cursor of the evaluation in buf, up to p2

// The two actions of the evaluation.
enum class evaluation_kind : unsigned char {
    push,    // an operand of the tape is pushed
    combine, // an operator pops the top two entries and pushes their combination
};

// What one action of the evaluation did.
struct evaluation_action {
    evaluation_kind kind;
    char read;    // the symbol of the tape
    int read_at;  // its index in buf
    int left_len; // combine only: the length of the left operand's text, after the '('
    entry pushed; // the entry pushed: the operand, or (left op right)
};

// Starts the evaluation of the output tape, buf up to p2, as a finished
// conversion leaves it: an empty value stack and tree, p3 at the start of
// buf.
void reset_evaluation();

// The whole tape has been read. The value stack then holds one entry, the
// expression rebuilt.
bool evaluation_done();

// The kind of action evaluation_step performs next, from the symbol at p3
// alone: an operand is pushed, an operator combines the top two entries.
// Nothing is done. Expects !evaluation_done().
evaluation_kind next_evaluation_kind();

// Performs exactly one action of the evaluation: reads the symbol at p3,
// pushes it or combines the top two entries, and returns what it did.
// Expects !evaluation_done() and a tape that a conversion produced, so that
// an operator always finds two entries.
evaluation_action evaluation_step();

// text rebuilds the squeezed expression (its end marker optional): the
// same operands and operators in the same order once the parentheses are
// left out, and every parenthesised group of the expression is a group of
// text too. text may only add parentheses.
bool rebuilds(const char *text, const char *squeezed);
