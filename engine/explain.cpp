/*
 * Turns the actions of a conversion, the learner's predictions and refused lines into English
 * sentences. An action is worded at three lengths by action_text, action_two_rows and
 * action_brief; the explain functions pick among these, put a step number or a verdict in front,
 * and write through a sentence_writers into the caller's sentences. A refusal goes from the code
 * and position in its line_outcome to the characters at fault, and from their classes to one
 * wording, in full and for one row. Nothing here runs the conversion: the priorities printed are
 * those the action carries or those in prior_table, and no state is kept between calls.
 */
#include "engine/explain.h"

#include "engine/sentence.h"

#include "console/model/screen.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// A symbol as the sentences name it: the end marker by what it is.
struct symbol_name {
    // The longest name, "the end marker #", takes 16 characters and its NUL, so 24 leaves room to
    // spare.
    char text[24];
};

// The name is returned by value, each in its own buffer, so a caller can hold the names of the
// symbol read and of the top at once and pass both to one add. sentence_start changes the name of
// # alone.
symbol_name name_of(char c, bool sentence_start) {
    symbol_name s;
    if (c == '#')
        snprintf(s.text, sizeof s.text, "%s end marker #", sentence_start ? "The" : "the");
    else
        snprintf(s.text, sizeof s.text, "%c", glyph((unsigned char)c));
    return s;
}

// The character at index i of s, or NUL when i lies past its end.
char char_at(const char *s, int i) {
    // Without this a negative index would skip the loop below and read in front of the string.
    if (i < 0) return 0;
    // Walking up from the start stops at the NUL, so nothing behind it is read. In "a+", index 2
    // gives the NUL itself and index 3 gives 0 from inside the loop; callers can therefore ask for
    // the characters after a fault without knowing the length.
    for (int k = 0; k < i; k++)
        if (!s[k]) return 0;
    return s[i];
}

// "Step 7 of 15: ", for an action of a conversion.
void step_number(sentence &s, int number, int total) { s.add("Step %d of %d: ", number, total); }

// The comparison of a push or a pop, each symbol set apart by commas from
// the priority that follows it.
void compared(sentence &s, const action &a) {
    symbol_name read = name_of(a.read, false), top = name_of(a.top, false);
    // This is a whole sentence with no space after it; what action_text adds next brings its own
    // leading space.
    s.add("The symbol read, %s, has priority %d; the top of the stack, %s, has %d.", read.text,
          a.read_prior, top.text, a.top_prior);
}

void typed_end_marker(sentence &s) {
    s.add("# is the end marker, which the program adds itself: it may not be typed. Remove it "
          "from the line.");
}

// A character that has no place in an expression.
void not_a_symbol(sentence &s, char c) {
    // A plain char may be signed, and a byte from 128 up would then be negative and fail the test
    // below.
    unsigned char u = (unsigned char)c;
    // The order matters: bytes outside ASCII are told apart first, then those whose glyph differs
    // from the character itself, so what reaches the last branch can be printed as it is.
    if (u >= 128)
        s.add("A character outside plain ASCII");
    else if (glyph(u) != c)
        s.add("A control character");
    else
        s.add("%c", c);
    // Completes the sentence whose subject was written above. The operators are passed as an
    // argument because the % among them would start a conversion inside the format.
    s.add(" is not part of an expression: operands are single letters or digits, operators "
          "%s. Remove it.",
          "+ - * / % ^");
}

// What an operator where an operand must come needs: with + or -, that
// there is no sign of an operand, and the mend for either.
void operator_needs_operand(sentence &s, char op, const char *mend) {
    // Each wording starts with a space and a small letter, since the caller has just written a
    // clause ending in a colon. mend closes the sentence, and it is a finished string, not a
    // format.
    if (op == '-')
        s.add(" there is no unary minus. %s", mend);
    else if (op == '+')
        s.add(" there is no unary plus. %s", mend);
    else
        s.add(" %c needs an operand before it. %s", op, mend);
}

// A pair of neighbours that the table of allowed pairs refuses; r_typed: the
// right one is a # the learner typed, not the end marker the program added.
void forbidden_pair(sentence &s, char l, char r, bool r_typed) {
    char_class a = class_of(l), b = class_of(r);
    using cc = char_class;
    // This test has to come first. In "a+#b" the pair is + and #, which by class alone would match
    // the branch for an expression that ends with an operator, although b follows.
    if (b == cc::end_marker && r_typed)
        typed_end_marker(s);
    else if (a == cc::binary_op && b == cc::binary_op) {
        s.add("An operator cannot follow an operator:");
        char mend[96];
        snprintf(mend, sizeof mend, "Put an operand between %c and %c, or remove one of them.", l,
                 r);
        // For "a+-b" the whole reads: An operator cannot follow an operator: there is no unary
        // minus. Put an operand between + and -, or remove one of them.
        operator_needs_operand(s, r, mend);
    } else if (a == cc::operand && b == cc::operand)
        s.add("Two operands side by side: operands are single letters or digits, so %c%c "
              "needs an operator between them, as in %c*%c.",
              l, r, l, r);
    else if (a == cc::operand && b == cc::open_paren)
        s.add("A ( cannot follow an operand: put an operator between them, as in %c*(.", l);
    else if (a == cc::close_paren && b == cc::open_paren)
        s.add("A ( cannot follow a ): put an operator between them, as in )*(.");
    else if (a == cc::close_paren && b == cc::operand)
        s.add("An operand cannot follow a ): put an operator between them, as in )*%c.", r);
    else if (a == cc::binary_op && b == cc::close_paren)
        s.add("A ) cannot follow an operator: %c needs an operand after it. Add one, or remove "
              "the %c.",
              l, l);
    else if (a == cc::binary_op && b == cc::end_marker)
        s.add("The expression cannot end with an operator: %c needs an operand after it. Add "
              "one, or remove the %c.",
              l, l);
    else if (a == cc::open_paren && b == cc::binary_op) {
        s.add("An operator cannot follow a (:");
        char mend[96];
        // The 0 is suggested for the two signs alone: 0-a has the value meant by a leading minus,
        // while a 0 in front of * would turn the product into 0.
        if (r == '-' || r == '+')
            snprintf(mend, sizeof mend, "Put a 0 before it, as in (0%c.", r);
        else
            snprintf(mend, sizeof mend, "Put an operand between them, or remove the %c.", r);
        operator_needs_operand(s, r, mend);
    } else if (a == cc::open_paren && b == cc::close_paren)
        s.add("Empty parentheses: a ( ) must hold an expression. Put one between them, or "
              "remove both.");
    else if (a == cc::open_paren && b == cc::end_marker)
        s.add("The expression cannot end with a (: it is never closed. Remove it, or add an "
              "operand and a ) after it.");
    else
        s.add("%c cannot stand before %c.", glyph((unsigned char)l), glyph((unsigned char)r));
}

// The same as forbidden_pair in a few words, for one row.
void forbidden_pair_briefly(sentence &s, char l, char r, bool r_typed) {
    // The branches follow those of forbidden_pair, so a new kind of pair needs its wording in
    // both. The one difference is that a sign after a ( has a branch of its own, which must stand
    // before the one for operators in general.
    char_class a = class_of(l), b = class_of(r);
    using cc = char_class;
    // The glyphs serve the last branch, where a character of some other class may turn up; the
    // branches before it have settled by class or by value what they print.
    char gl = glyph((unsigned char)l), gr = glyph((unsigned char)r);
    if (b == cc::end_marker && r_typed)
        s.add("# is the end marker, which the program adds itself: remove it.");
    else if (a == cc::binary_op && b == cc::binary_op)
        s.add("Two operators side by side: put an operand between %c and %c.", l, r);
    else if (a == cc::operand && b == cc::operand)
        s.add("Two operands side by side: %c%c needs an operator, as in %c*%c.", l, r, l, r);
    else if (a == cc::operand && b == cc::open_paren)
        s.add("A ( after an operand: put an operator between them, as in %c*(.", l);
    else if (a == cc::close_paren && b == cc::open_paren)
        s.add("A ( after a ): put an operator between them, as in )*(.");
    else if (a == cc::close_paren && b == cc::operand)
        s.add("An operand after a ): put an operator between them, as in )*%c.", r);
    else if (a == cc::binary_op && b == cc::close_paren)
        s.add("A ) after an operator: %c needs an operand after it.", l);
    else if (a == cc::binary_op && b == cc::end_marker)
        s.add("It ends with an operator: %c needs an operand after it.", l);
    else if (a == cc::open_paren && (r == '-' || r == '+'))
        s.add("%c after a (: there is no unary %s; put a 0 before it, as in (0%c.", r,
              r == '-' ? "minus" : "plus", r);
    else if (a == cc::open_paren && b == cc::binary_op)
        s.add("%c after a (: it needs an operand before it.", r);
    else if (a == cc::open_paren && b == cc::close_paren)
        s.add("Empty parentheses: put an expression between them, or remove both.");
    else if (a == cc::open_paren && b == cc::end_marker)
        s.add("It ends with a (: remove it, or close it with an operand and a ).");
    else
        s.add("%c cannot stand before %c.", gl, gr);
}

// Why a line was refused, in a few words for one row.
void refusal_briefly(sentence &s, const line_outcome &o, const char *expression) {
    // Handled before the fault is looked at, because this message needs neither a code nor a
    // position.
    if (o.result == line_result::too_long) {
        s.add("Too long: 79 characters at most, 78 once the blanks are gone. Shorten it.");
        return;
    }
    char c = char_at(expression, o.fault.at);
    unsigned char u = (unsigned char)c;
    // True for a character that has a class of its own in an expression, so that one standing in
    // the wrong place is not called foreign to expressions.
    bool symbol = class_of(c) != char_class::other;
    switch (o.code) {
    case 1:
    case 2:
        // Codes 1 and 2 share this chain. The wordings about the start of the line ask for code 1
        // as well; # has the same answer under both codes, so it is tested before them.
        if (c == '#')
            s.add("# is the end marker, which the program adds itself: remove it.");
        else if (o.code == 1 && (c == '-' || c == '+'))
            s.add("It starts with %c: there is no unary %s; put a 0 before it.", c,
                  c == '-' ? "minus" : "plus");
        else if (o.code == 1 && is_operator(c))
            s.add("It starts with %c: %c needs an operand before it.", c, c);
        else if (o.code == 1 && c == ')')
            s.add("It starts with ): an expression starts with an operand or a (.");
        else if (symbol)
            s.add("%c cannot start an expression.", c);
        else if (u >= 128)
            s.add("A character outside plain ASCII is not part of an expression: remove it.");
        else if (glyph(u) != c)
            s.add("A control character is not part of an expression: remove it.");
        else
            s.add("%c is not part of an expression: remove it.", c);
        break;
    case 3:
        // The fault marks the left one of the pair. With the program's own # at the end, a typed
        // "a+" is held as "a+#": the pair is + and #, nothing follows, and the # counts as added.
        // A typed "a+#" is held as "a+##", where a character follows the pair, so its # counts as
        // typed.
        forbidden_pair_briefly(s, c, char_at(expression, o.fault.at + 1),
                               char_at(expression, o.fault.at + 2) != 0);
        break;
    case 4: s.add("A ( that is never closed: add its ), or remove the (."); break;
    case 5: s.add("This ) closes nothing: remove it or add a ( before it."); break;
    default: break;
    }
}

// The words for an action as the learner predicts it.
const char *action_name(action_kind k) {
    // The phrases carry their own article or preposition because explain_wrong sets them right
    // after "Not ", as in "Not a push: ".
    switch (k) {
    case action_kind::to_tape: return "to the tape";
    case action_kind::pair_dropped: return "a drop";
    case action_kind::push: return "a push";
    case action_kind::pop: return "a pop";
    }
    // Reached when k is none of the four cases above; an empty string can still be printed with
    // %s.
    return "";
}

// What action a did and why, into the n bytes at out.
void action_text(const action &a, char *out, int n) {
    sentence s(out, n);
    symbol_name read = name_of(a.read, false), top = name_of(a.top, false);
    switch (a.kind) {
    case action_kind::to_tape:
        s.add("%c is an operand: it goes straight to the tape.", a.read);
        break;
    case action_kind::pair_dropped:
        s.add("The ) read meets the ( on top of the stack: both are dropped, and neither goes "
              "to the tape.");
        break;
    case action_kind::push:
        // The comparison comes first, so that the sentence after it can draw its conclusion from
        // the same two numbers.
        compared(s, a);
        s.add(" %d is above %d: %s is pushed.", a.read_prior, a.top_prior, read.text);
        // At most one note is added, the first that fits. In a^b^c the second ^ is pushed onto the
        // first and so popped before it: the tape reads abc^^, which is a^(b^c). For a ( read on
        // top of another (, the note about the ( read wins.
        if (a.read == '^' && a.top == '^')
            s.add(" The power groups to the right: the later ^ is done first.");
        else if (a.read == '(')
            s.add(" A ( is always pushed.");
        else if (a.top == '(')
            s.add(" Every operator is pushed onto a (.");
        break;
    case action_kind::pop:
        compared(s, a);
        // The sentence is left open here; the next two calls say where the symbol goes and what
        // becomes of the one read, and the last of them sets the full stop.
        s.add(" %d is not above %d: %s is popped", a.read_prior, a.top_prior, top.text);
        s.add(a.written ? " to the tape" : ", with no trace on the tape");
        // The same symbol read and popped: which one stays is told apart.
        s.add(a.read == a.top ? ", and the %c read stays to meet the new top."
                              : ", and %c stays to meet the new top.",
              glyph((unsigned char)a.read));
        // The ) and the end marker are tested before the priorities, so that equal numbers there
        // do not bring in the rule about the left one. That rule is for cases like a-b-c: the
        // second - finds the first on top, pops it, and the tape reads ab-c-.
        if (a.read == ')')
            s.add(" A ) pops down to its (.");
        else if (a.read == '#')
            s.add(" The end marker pops all that is left.");
        else if (a.read_prior == a.top_prior)
            s.add(" Equal priorities: the left one goes first.");
        break;
    }
}

// The lesson of a pop: why the top goes before the symbol read.
const char *pop_lesson(const action &a) {
    // The tests run in the same order as the notes in action_text. A pop means that the symbol
    // read is not above the top, so what is left for the last line is a top strictly above it, as
    // when + is read with * on top in a*b+c.
    if (a.read == ')') return "a ) pops down to its (";
    if (a.read == '#') return "the end marker pops all that is left";
    if (a.read_prior == a.top_prior) return "equal priorities, the left one goes first";
    return "the higher priority goes first";
}

// The same as action_text in a shorter whole sentence, for two rows of 80
// columns with "Step 115 of 115: " before it: the priorities compared, what
// happens, and the lesson of the case.
void action_two_rows(const action &a, char *out, int n) {
    sentence s(out, n);
    char r = glyph((unsigned char)a.read), t = glyph((unsigned char)a.top);
    switch (a.kind) {
    case action_kind::to_tape:
    // These two sentences fit two rows as they are. Nothing has been added to s yet, so
    // action_text can start afresh on the whole of out.
    case action_kind::pair_dropped: action_text(a, out, n); return;
    case action_kind::push:
        s.add("%c read has %d, %c on top has %d: above, so %c is pushed", r, a.read_prior, t,
              a.top_prior, r);
        if (a.read == '^' && a.top == '^')
            s.add("; the power groups to the right: the later ^ is done first");
        else if (a.read == '(')
            s.add("; a ( is always pushed");
        else if (a.top == '(')
            s.add("; every operator is pushed onto a (");
        s.add(".");
        return;
    case action_kind::pop:
        // Ends in "; " on purpose: the call below finishes the sentence with what becomes of the
        // symbol read.
        s.add("%c read has %d, %c on top has %d: not above, so %c is popped%s; %s; ", r,
              a.read_prior, t, a.top_prior, t, a.written ? " to the tape" : ", no trace",
              pop_lesson(a));
        // Two rows hold the same symbol told apart only in fewer words.
        s.add(a.read == a.top ? "the %c read stays." : "%c stays to meet the new top.", r);
        return;
    }
}

// The same in a few words.
void action_brief(const action &a, char *out, int n) {
    // Built from pieces, without a format. The sign between the numbers is fixed by the kind of
    // action: " > " for a push and " <= " for a pop, so the action must carry the two priorities
    // that led to its kind.
    sentence s(out, n);
    switch (a.kind) {
    case action_kind::to_tape:
        s.symbol(a.read);
        s.text(" to the tape");
        break;
    case action_kind::pair_dropped: s.text("drop ( and )"); break;
    case action_kind::push:
        s.text("push ");
        s.symbol(a.read);
        s.text(" (");
        s.number(a.read_prior);
        s.text(" > ");
        s.number(a.top_prior);
        s.text(")");
        break;
    case action_kind::pop:
        s.text("pop ");
        s.symbol(a.top);
        s.text(a.written ? " to the tape (" : ", no trace (");
        s.number(a.read_prior);
        s.text(" <= ");
        s.number(a.top_prior);
        s.text(")");
        break;
    }
}

} // namespace

// The brief wording is written first because brief_only returns right after it; text and two_rows
// then get nothing from this call.
void explain_action(const action &a, sentences &out, bool brief_only) {
    sentence_writers w(out);
    w.brief.with([&](char *to, int n) { action_brief(a, to, n); });
    if (brief_only) return;
    w.text.with([&](char *to, int n) { action_text(a, to, n); });
    w.two_rows.with([&](char *to, int n) { action_two_rows(a, to, n); });
}

// The step number goes into each writer before with is called, so the helper's wording follows it.
// The helpers take a plain buffer and its size, and know nothing of the prefix.
void explain_step(const action &a, int number, int total, sentences &out) {
    sentence_writers w(out);
    sentence &s = w.text, &b = w.brief, &r = w.two_rows;
    step_number(s, number, total);
    s.with([&](char *to, int n) { action_text(a, to, n); });
    // The symbol read is named here because action_brief, for a pop, names just the symbol popped.
    b.add("Step %d of %d, %s read: ", number, total, name_of(a.read, false).text);
    b.with([&](char *to, int n) { action_brief(a, to, n); });
    step_number(r, number, total);
    r.with([&](char *to, int n) { action_two_rows(a, to, n); });
}

void explain_end(char *out, int n) {
    sentence s(out, n);
    s.add("The end marker # meets the # on the stack: the conversion is done.");
}

// Uses the symbol read and the top but not next.kind, so the question does not give the answer
// away. two_rows is not written.
void explain_question(const action &next, int number, int total, sentences &out) {
    sentence_writers w(out);
    sentence &s = w.text, &b = w.brief;
    symbol_name read = name_of(next.read, false), top = name_of(next.top, false);
    step_number(s, number, total);
    // At the first step the top can be nothing but the end marker, so the stack is described
    // instead, and the keys are spelled out; later questions give the letters alone.
    if (number == 1)
        s.add("the symbol read is %s; the stack holds only the end marker #, and the tape is "
              "empty. Next: t to the tape, p push, o pop, or d drop both?",
              read.text);
    else
        s.add("the symbol read is %s, the top of the stack %s. t, p, o or d?", read.text, top.text);
    // The bare glyphs stand here in place of name_of, which would spend most of a short row on the
    // words for #.
    b.add("Step %d of %d: %c read, %c on top. %s?", number, total, glyph((unsigned char)next.read),
          glyph((unsigned char)next.top),
          number == 1 ? "t tape, p push, o pop, d drop" : "t p o d");
}

// a is the action that really took place; it is explained for a right and a wrong prediction
// alike, and right goes no further than verdict.
void explain_judged(const action &a, bool right, sentences &out) {
    sentence_writers w(out);
    sentence &s = w.text, &b = w.brief, &r = w.two_rows;
    verdict(s, right, false, [&](char *to, int n) { action_text(a, to, n); });
    verdict(b, right, true, [&](char *to, int n) { action_brief(a, to, n); });
    verdict(r, right, false, [&](char *to, int n) { action_two_rows(a, to, n); });
}

// Expects a guess that differs from next.kind. With equal kinds the reasons below would be false:
// a guess of the tape for an operand would be told that it is not one.
void explain_wrong(action_kind guess, const action &next, sentences &out) {
    sentence_writers w(out);
    sentence &s = w.text, &b = w.brief;
    symbol_name read = name_of(next.read, false), top = name_of(next.top, false);
    s.add("Not %s: ", action_name(guess));
    using k = action_kind;
    // The order narrows the cases. Once the guesses of tape and drop are dealt with, the guess is
    // a push or a pop; once an operand and a dropped pair are dealt with as the true action, that
    // is a push or a pop too. The last branch is thus a push taken for a pop or the reverse, and
    // the two priorities decide it.
    if (guess == k::to_tape)
        s.add("only an operand goes straight to the tape, and %s is not one.", read.text);
    else if (guess == k::pair_dropped && next.read != ')')
        s.add("only a ) is dropped, with the ( it meets on top of the stack, and %s is read.",
              read.text);
    else if (guess == k::pair_dropped)
        s.add("the ) meets %s on top of the stack, not a (.", top.text);
    else if (next.kind == k::to_tape && guess == k::pop)
        s.add("%s is an operand: it goes straight to the tape, and nothing is popped.", read.text);
    else if (next.kind == k::to_tape)
        s.add("%s is an operand, and an operand never goes onto the stack.", read.text);
    else if (next.kind == k::pair_dropped)
        s.add("a ) that meets a ( on top of the stack is dropped with it.");
    else
        s.add("the symbol read, %s, has priority %d, and the top of the stack, %s, has %d: %d "
              "is %sabove %d.",
              read.text, next.read_prior, top.text, next.top_prior, next.read_prior,
              guess == k::push ? "not " : "", next.top_prior);
    s.add(" Try again, or press Space for the answer.");
    // The same chain in fewer words, with both cases of a wrong drop in one. A wrong push gets
    // "<=" in the last branch, the reason for the pop, and a wrong pop gets ">".
    b.add("Not %s: ", action_name(guess));
    if (guess == k::to_tape)
        b.add("%c is no operand.", glyph((unsigned char)next.read));
    else if (guess == k::pair_dropped)
        b.add("no ) on a (.");
    else if (next.kind == k::to_tape && guess == k::pop)
        b.add("%c goes to the tape, no pop.", glyph((unsigned char)next.read));
    else if (next.kind == k::to_tape)
        b.add("%c is an operand.", glyph((unsigned char)next.read));
    else if (next.kind == k::pair_dropped)
        b.add(") on ( drops both.");
    else
        b.add("%d %s %d.", next.read_prior, guess == k::push ? "<=" : ">", next.top_prior);
    b.add(" Again: t p o d, or Space.");
}

void explain_score(int right, int total, sentences &out) {
    sentence_writers w(out);
    sentence &s = w.text, &b = w.brief;
    s.add("You predicted %d of the %d actions right the first time.", right, total);
    b.add("%d of %d predicted right", right, total);
}

// The result decides what is written: a line too long gets its message without a look at the code,
// a refused one goes by its code, and for other results both writers are left alone.
void explain_refusal(const line_outcome &o, const char *expression, sentences &out) {
    sentence_writers w(out);
    sentence &s = w.text;
    // Written before the returns below, so that a line too long gets its brief wording as well.
    if (o.result == line_result::too_long || o.result == line_result::refused)
        refusal_briefly(w.brief, o, expression);
    if (o.result == line_result::too_long) {
        s.add("The line is too long: it may hold 79 characters, and 78 once the blanks are "
              "squeezed out. Shorten it.");
        return;
    }
    if (o.result != line_result::refused) return;
    char c = char_at(expression, o.fault.at);
    switch (o.code) {
    case 1:
        if (is_operator(c)) {
            s.add("An expression cannot start with an operator:");
            // Carries on after the colon just written. For "-a" the advice leads to 0-a, where the
            // minus stands between two operands.
            operator_needs_operand(s, c,
                                   c == '-' || c == '+'
                                       ? "Put a 0 before it, so that it stands between operands."
                                       : "Put an operand before it, or remove it.");
        } else if (c == ')') {
            s.add("An expression cannot start with a ): it starts with an operand or a (. Remove "
                  "the ), or add a ( before it.");
        } else if (c == '#') {
            typed_end_marker(s);
        } else {
            not_a_symbol(s, c);
        }
        break;
    case 2:
        if (c == '#')
            typed_end_marker(s);
        else
            not_a_symbol(s, c);
        break;
    case 3: {
        // The end marker the program appended is the last character.
        bool typed = char_at(expression, o.fault.at + 2) != 0;
        forbidden_pair(s, c, char_at(expression, o.fault.at + 1), typed);
        break;
    }
    case 4:
        s.add("A ( that is never closed: every ( needs its ) after it. Add the ), or remove the "
              "(.");
        break;
    case 5: s.add("This ) closes nothing: remove it or add a ( before it."); break;
    // A code outside 1 to 5 adds no text; refusal_briefly does the same for the brief wording.
    default: break;
    }
}

// Draws at.width carets under the fault, after at.at blanks. With at 2 and width 1 the line is two
// blanks and one ^. A width of 0 or less gives an empty line, blanks included.
void caret_line(syntax_fault at, char *out, int n) {
    int k = 0;
    // k stays below n - 1 to keep a byte for the NUL, so a short buffer cuts the line off. With n
    // of 0 the loop does not run, and the test below keeps the NUL from being written.
    for (int i = 0; i < at.at + at.width && at.width > 0 && k < n - 1; i++)
        out[k++] = i < at.at ? ' ' : '^';
    if (n > 0) out[k] = 0;
}

// out needs a row for the heading, one for each group of symbols and two for the rules at the end,
// so priority_rows has to grow when prior_table gains a group. The result is the number of rows
// filled, heading included.
int priority_table(char out[priority_rows][priority_row_max]) {
    int lines = 0;
    // The widths 13, 5 and 10 are repeated in the rows below and must change together. The longest
    // fixed label, "# end marker", has 12 characters and so keeps a blank after it.
    snprintf(out[lines++], priority_row_max, "%-13s%5s%10s", "symbol", "read", "on stack");
    const prior_row *end = std::end(prior_table);
    // The loop head does not advance r: the body takes one symbol and then as many neighbours as
    // share its row. first refers into the table itself, so it stays valid while r moves on.
    for (const prior_row *r = prior_table; r < end;) {
        const prior_row &first = *r++;
        char label[priority_row_max];
        sentence l(label, sizeof label);
        // The end marker has a line of its own, named; other neighbours
        // with the same two priorities share one.
        if (first.symb == '#') {
            l.add("# end marker");
        } else {
            // Grouping looks at neighbours alone: if + and - stand side by side with equal
            // priorities, the label becomes "+ -", but equal symbols further apart in prior_table
            // get separate rows.
            l.add("%c", first.symb);
            for (; r < end && r->symb != '#' && r->read == first.read &&
                   r->on_stack == first.on_stack;
                 r++)
                l.add(" %c", r->symb);
        }
        // A ) never stands on the stack: it drops its ( or pops what is
        // above it, so its priority there is never asked for.
        if (first.symb == ')')
            snprintf(out[lines++], priority_row_max, "%-13s%5d%10s", label, first.read, "-");
        else
            snprintf(out[lines++], priority_row_max, "%-13s%5d%10d", label, first.read,
                     first.on_stack);
    }
    snprintf(out[lines++], priority_row_max, "read outranks top: push; otherwise pop");
    snprintf(out[lines++], priority_row_max, "except: ) on ( drops both, # on # ends");
    return lines;
}

// Unlike the rows of the table, this is a whole sentence of up to explain_max bytes, and breaking
// it into rows is left to the caller. The result counts the sentences written.
int priority_meaning(char out[priority_meaning_rows][explain_max]) {
    snprintf(out[0], explain_max,
             "read is the priority of a symbol as it comes from the expression, on stack its "
             "priority on the top of the stack.");
    return 1;
}

// The cases that the comparison of priorities does not settle. The number returned must match the
// sentences written, and priority_exception_rows must be at least as large.
int priority_exceptions(char out[priority_exception_rows][explain_max]) {
    snprintf(out[0], explain_max, "An operand is not compared: it goes straight to the tape.");
    snprintf(out[1], explain_max, "A ) that meets a ( on the top of the stack drops both.");
    snprintf(out[2], explain_max,
             "The end marker # read that meets the # on the stack ends the conversion.");
    return 3;
}
