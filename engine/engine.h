// The stages of the expression engine, and what a line that goes through
// them becomes. Each stage works on the buffers of buffers.h and writes to
// the screen through the console operations.
#pragma once

#include "engine/buffers.h"

// Squeezes every white-space character out of the line in niz, in place,
// appends the end marker '#' and shows the result on row 4. Expects the
// per-line reset: ptr and ptr1 at the start of niz, the line at most 78
// characters once squeezed.
void compress();

// Where the syntax check found the error it reports: the index in niz of
// the character at fault, and 1, or 2 when the fault is the pair that starts
// there. Set by every call of syntax; at 0, width 0 after a correct one.
struct syntax_fault {
    int at;
    int width;
};
extern syntax_fault fault;

// Checks the squeezed expression in niz with the table of allowed pairs and
// the parenthesis count. Returns 0 when it is well formed, else the code of
// the first error: 1 bad first character, 2 a character without a class,
// 3 a forbidden pair, 4 unbalanced parentheses, 5 a ')' before its '('.
// Sets fault: for code 4 the last '(' that is never closed.
int syntax();

// The priorities of the conversion, one row per symbol: as read from the
// expression and on the top of the stack. A symbol is pushed when its
// priority as read is greater than that of the top; so equal priorities
// group to the left, and '^', one lower on the stack than as read, to the
// right. The rows are in the order in which the table is shown.
struct prior_row {
    char symb;
    int read;     // prior(symb, 1)
    int on_stack; // prior(symb, 2)
};
inline constexpr prior_row prior_table[] = {
    {'#', 0, 0}, {'(', 6, 1}, {')', 1, 1}, {'+', 2, 2}, {'-', 2, 2},
    {'*', 3, 3}, {'/', 3, 3}, {'%', 3, 3}, {'^', 5, 4},
};

// The priority of symb from prior_table: nmr 1 as it comes from the
// expression, 2 on the top of the stack. 0 for a character the table does
// not know.
int prior(char symb, int nmr);

// The four actions of the conversion.
enum class action_kind : unsigned char {
    to_tape,      // an operand goes to the output tape
    pair_dropped, // a ')' meets a '(' on the top of the stack: both vanish
    push,         // the symbol read outranks the top of the stack: it is pushed
    pop,          // it does not: the top is popped, to the tape unless it is '('
};

// What one action of the conversion did, and why.
struct action {
    action_kind kind;
    char read;      // the symbol at ptr when the action was chosen
    int read_at;    // its index in niz
    char top;       // the top of the stack then
    int read_prior; // prior(read, 1); compared for push and pop only
    int top_prior;  // prior(top, 2); compared for push and pop only
    bool written;   // pop only: the popped symbol went to the tape
};

// The longest squeezed expression that can pass the check, its end marker
// left out: niz holds 80 bytes, the end marker and the NUL among them, and
// the check refuses a line that ends with an operator.
constexpr int longest_expression = 77;

// The most actions a conversion takes: an operand takes one, an operator
// two, a pair of parentheses two for its two symbols; so the most come from
// operands and operators in turn, 39 operands and 38 operators.
constexpr int most_actions = (longest_expression + 1) / 2 + 2 * (longest_expression / 2);
static_assert(most_actions == 115);

// The deepest the operator stack goes, the end marker included: every
// operator or '(' of the longest expression that waits on it.
constexpr int deepest_stack = 39;

// The conversion has nothing left to do: the input is used up, or the end
// marker read meets the end marker on the stack.
bool conversion_done();

// The action that step performs next, chosen by the rules of the conversion
// from the buffers as they stand, and nothing done: what it reads and meets,
// and for a push or a pop the priorities it compares. Expects
// !conversion_done().
action next_action();

// Performs exactly one action of the conversion on the buffers (ptr, sp, p2),
// the one next_action chooses, and returns it. Expects !conversion_done().
action step();

// How many actions the conversion of the checked expression in niz takes
// in all: one for each operand, two for each operator and two for each pair
// of parentheses.
int action_count();

// What became of a line.
enum class line_result : unsigned char {
    blank,     // nothing but white space: not squeezed, checked or shown
    too_long,  // it does not fit niz (too_long_for_niz): refused as it was read
    refused,   // the syntax check refused it: code and fault say why
    converted, // it passed the check and was converted: the tape holds the result
};

// What became of a line, and for one refused by the check, why.
struct line_outcome {
    line_result result;
    int code = 0;                // refused: the code of syntax, 1 to 5; 0 otherwise
    syntax_fault fault = {0, 0}; // refused: where syntax found the fault
};

// Whoever watches a line on its way: the screen with its key waits, the
// teaching panel, the step table. Each member is called at its moment as it
// happens, with the work buffers as that moment leaves them, and may read
// them but not change them; a member left null is a moment not watched.
struct line_watch {
    // The line has been judged and row 5 shows its message: it is too long
    // (niz holds it as read), refused (niz holds it squeezed), or it has
    // passed and its conversion comes next, which always runs to its end.
    // Not called for a blank line.
    void (*checked)(const line_outcome &o) = nullptr;
    // Action number (from 1) of the conversion comes next: ptr stands at
    // the symbol it reads, sp at the top it meets; nothing of it is done.
    void (*before_action)(int number) = nullptr;
    // Action number has been performed, as a says, and its trace line
    // stands on the screen, when it is drawn.
    void (*after_action)(const action &a, int number) = nullptr;
    // The trace lines are drawn. A watcher whose screen nobody sees, as the
    // step table's, leaves them out: they cost more than all the rest of
    // the conversion. Row 6's labels and the summary are drawn all the same.
    bool trace_drawn = true;
};

// Shows the stack from its bottom at column 1 and the output tape from p1
// up to p2 at column 41 on a new line of the trace window, as after each
// action; leaves p1 at p2. The record of a line draws its trace again with
// it.
void trace();

// Converts the checked expression in niz into inverse Polish notation on the
// output tape, showing the stack and the tape after every action, then the
// summary; tells w of each action. Leaves the summary window active.
void opz(const line_watch &w);
