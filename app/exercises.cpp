#include "app/exercises.h"

#include "console/system/io.h"
#include "engine/engine.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

// The next number of splitmix64. Only fixed 64-bit arithmetic, so that a
// seed gives the same numbers with every compiler and library.
uint64_t next_random(uint64_t *state) {
    uint64_t z = (*state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

// A number from 0 to n - 1 (n >= 1), each as likely: a draw past the last
// whole multiple of n is drawn again rather than folded onto the small ones.
int below(uint64_t *state, int n) {
    uint64_t limit = UINT64_MAX - UINT64_MAX % uint64_t(n);
    uint64_t x;
    do x = next_random(state);
    while (x >= limit);
    return int(x % uint64_t(n));
}

// True in `in` cases out of `of`.
bool chance(uint64_t *state, int in, int of) { return below(state, of) < in; }

const char operators[] = "+-*/%^";
constexpr int operator_count = 6;

// The most parentheses open at once in an expression of at most 77
// symbols, and one for the top level.
constexpr int depth_max = exercise_length_max / 2 + 1;

// One expression being written, and the letters it has used so far: its
// letters differ from each other while there are letters left.
struct expression_writer {
    uint64_t *state;
    char *at; // where the next symbol goes
    bool letter_used[26];
    int letters_used;
};

// Writes one operand: a digit from 1 to 9 in digit_in_six cases out of six,
// else a small letter not used yet.
void operand(expression_writer &w, int digit_in_six) {
    if (chance(w.state, digit_in_six, 6)) {
        *w.at++ = char('1' + below(w.state, 9));
        return;
    }
    if (w.letters_used == 26) {
        memset(w.letter_used, 0, sizeof w.letter_used);
        w.letters_used = 0;
    }
    int k = below(w.state, 26 - w.letters_used);
    for (int c = 0; c < 26; c++) {
        if (w.letter_used[c] || k-- > 0) continue;
        w.letter_used[c] = true;
        w.letters_used++;
        *w.at++ = char('a' + c);
        return;
    }
}

// An operator for the top of an expression in parentheses that is an
// operand of parent, on its right side or its left: mostly one for which the
// parentheses change what the expression means (a-(b+c), (a+b)*c, (a^b)^c),
// judged by the priorities of the conversion itself.
char grouping_operator(expression_writer &w, char parent, bool right) {
    int outer = prior(parent, 2);
    bool parent_groups_right = prior(parent, 1) > outer;
    char fits[operator_count];
    int n = 0;
    for (const char *op = operators; *op; op++) {
        int inner = prior(*op, 2);
        if (inner < outer || (inner == outer && right != parent_groups_right)) fits[n++] = *op;
    }
    if (n > 0 && chance(w.state, 3, 4)) return fits[below(w.state, n)];
    return operators[below(w.state, operator_count)];
}

void expression(expression_writer &w, int n, char parent, bool right);

// Writes an expression of n symbols (odd, at least 3) whose last operator
// to apply is op: a left operand, op, a right operand.
void binary(expression_writer &w, int n, char op) {
    int left = 1 + 2 * below(w.state, (n - 1) / 2);
    expression(w, left, op, false);
    *w.at++ = op;
    expression(w, n - 1 - left, op, true);
}

// Writes an expression of n symbols (odd) that is an operand of parent (0
// for the whole expression), on its right side or its left. Parentheses
// never stand around the whole expression, a single operand or another pair
// directly, so each pair holds an operator of its own.
void expression(expression_writer &w, int n, char parent, bool right) {
    if (n == 1) {
        operand(w, parent == '^' && right ? 3 : 1); // exponents are often numbers
        return;
    }
    if (parent && n >= 5 && chance(w.state, 1, 3)) {
        *w.at++ = '(';
        binary(w, n - 2, grouping_operator(w, parent, right));
        *w.at++ = ')';
        return;
    }
    // A power of a power, right of a '^', makes a chain (a^b^c) half the time.
    bool chain = parent == '^' && right && chance(w.state, 1, 2);
    binary(w, n, chain ? '^' : operators[below(w.state, operator_count)]);
}

// Whether two '^' stand at the same depth of parentheses with no other
// operator of that depth between them: a chain that groups to the right.
bool has_power_chain(const char *s) {
    bool after_power[depth_max + 1] = {};
    int depth = 0;
    for (; *s; s++) {
        if (*s == '(' && depth < depth_max) {
            after_power[++depth] = false;
        } else if (*s == ')' && depth > 0) {
            depth--;
        } else if (*s == '^') {
            if (after_power[depth]) return true;
            after_power[depth] = true;
        } else if (strchr(operators, *s)) {
            after_power[depth] = false;
        }
    }
    return false;
}

// Whether a pair of parentheses stands inside another.
bool has_nested_parentheses(const char *s) {
    int depth = 0;
    for (; *s; s++) {
        if (*s == '(' && ++depth == 2) return true;
        if (*s == ')') depth--;
    }
    return false;
}

// What the exercise made after `made` others must show besides its
// operator: a chain of powers, parentheses inside parentheses, or nothing.
bool shows_its_shape(int made, const char *s) {
    switch (made % 3) {
    case 0: return has_power_chain(s);
    case 1: return has_nested_parentheses(s);
    default: return true;
    }
}

// A length for the next try: odd, within the set's bounds, each as likely.
int pick_length(exercise_set *set) {
    int shortest = set->lengths.min | 1, longest = set->lengths.max;
    if (longest % 2 == 0) longest--;
    return shortest + 2 * below(&set->state, (longest - shortest) / 2 + 1);
}

void swap(char &a, char &b) {
    char t = a;
    a = b;
    b = t;
}

// Puts the operators in a new order for the next round of six exercises.
// '^' goes to one that must show a chain of powers, which has it anyway, so
// that even the shortest exercises can show both their operator and their
// chain.
void shuffle_operators(exercise_set *set) {
    char *order = set->operator_order;
    for (int i = operator_count - 1; i > 0; i--) swap(order[i], order[below(&set->state, i + 1)]);
    int power = int(static_cast<char *>(memchr(order, '^', operator_count)) - order);
    if (power % 3 != 0) swap(order[power], order[power < 3 ? 0 : 3]);
}

bool is_operator(char c) { return c != 0 && strchr(operators, c) != nullptr; }

// The index of the first operand or ')' of e, outside every parenthesis,
// that an operator follows; every expression has one, before the operator
// it applies last.
int before_top_operator(const char *e) {
    int depth = 0;
    for (int i = 0; e[i]; i++) {
        depth += e[i] == '(' ? 1 : e[i] == ')' ? -1 : 0;
        if (depth == 0 && e[i] != '(' && !is_operator(e[i]) && is_operator(e[i + 1])) return i;
    }
    return 0; // never
}

// Breaks the well-formed expression e (n symbols, at most
// exercise_length_max - 2) so that the syntax check refuses it with the
// given code, and returns its new length. Every change keeps each pair
// before the fault allowed, so that the check finds this fault first.
int break_expression(char *e, int n, int code, uint64_t *state) {
    int at[exercise_length_max], k = 0;
    switch (code) {
    case 1: { // the operator after the first operand moved to the front
        int first = int(strspn(e, "("));
        char op = e[first + 1];
        memmove(e + 1, e, size_t(first) + 1);
        e[0] = op;
        return n;
    }
    case 2: // an operator replaced by a character the check does not know
        for (int i = 0; i < n; i++)
            if (is_operator(e[i])) at[k++] = i;
        e[at[below(state, k)]] = "=&,"[below(state, 3)];
        return n;
    case 3: { // an operand after an operator replaced by an operator
        // The last operator has one: a '(' after it would hold another.
        for (int i = 0; i + 1 < n; i++)
            if (is_operator(e[i]) && e[i + 1] != '(') at[k++] = i + 1;
        int i = at[below(state, k)];
        e[i] = e[i - 1] == '*' ? '+' : '*';
        return n;
    }
    case 4: { // a ')' left out and a '(' put in front: two left open
        char *close = strrchr(e, ')');
        if (!close) {
            e[0] = e[1] = '(';
            return n;
        }
        memmove(close, close + 1, size_t(e + n - close));
        memmove(e + 1, e, size_t(n));
        e[0] = '(';
        return n;
    }
    default: { // x op y as x) op (y: a ')' with no '(' before it
        int i = before_top_operator(e);
        char op = e[i + 1];
        memmove(e + i + 4, e + i + 2, size_t(n - i - 2) + 1);
        e[i + 1] = ')';
        e[i + 2] = op;
        e[i + 3] = '(';
        return n + 2;
    }
    }
}

} // namespace

bool exercise_lengths_possible(exercise_lengths lengths) {
    if (lengths.min < exercise_length_min || lengths.max > exercise_length_max) return false;
    if (lengths.min > lengths.max) return false;
    return lengths.min < lengths.max || lengths.min % 2 == 1;
}

exercise_set start_exercises(uint64_t seed, exercise_lengths lengths) {
    exercise_set set = {seed, lengths, 0, {}, {}};
    memcpy(set.operator_order, operators, operator_count);
    return set;
}

void mix_faulty_exercises(exercise_set *set, int count, int faulty) {
    exercise_faults &f = set->faults;
    // Numbers of their own, so that the lines that are not faulty stay the
    // same.
    f.state = set->state ^ 0x5bd1e9955bd1e995u;
    f.base = next_random(&f.state);
    f.lines_left = count;
    f.faulty_left = faulty < count ? faulty : count;
    f.made = 0;
    f.lengths_max = exercise_length_max - 2;
}

int next_exercise(exercise_set *set, char *line) {
    exercise_faults &f = set->faults;
    if (f.lines_left > 0) {
        // Each line is faulty with the chance that leaves the rest as
        // likely: every choice of lines is as likely as any other.
        bool faulty = below(&f.state, f.lines_left) < f.faulty_left;
        f.lines_left--;
        if (faulty) {
            f.faulty_left--;
            exercise_lengths l = set->lengths;
            if (l.max > f.lengths_max) l.max = f.lengths_max;
            if (l.min > l.max) l.min = l.max;
            exercise_set base = start_exercises(f.base + uint64_t(f.made), l);
            base.made = f.made;
            int n = next_exercise(&base, line);
            return break_expression(line, n, exercise_fault_code(f.made++), &f.state);
        }
    }
    if (set->made % operator_count == 0) shuffle_operators(set);
    char wanted = set->operator_order[set->made % operator_count];
    // Tries random expressions until one shows what this exercise must
    // show; lengths that leave no room for it end the tries with the one
    // that came closest, its operator before its shape.
    int best = -1, length = 0;
    for (int tries = 0; tries < 200 && best < 3; tries++) {
        char attempt[exercise_length_max + 1];
        expression_writer w = {&set->state, attempt, {}, 0};
        int n = pick_length(set);
        expression(w, n, 0, false);
        *w.at = 0;
        int score = 2 * (strchr(attempt, wanted) != nullptr) + shows_its_shape(set->made, attempt);
        if (score > best) {
            best = score;
            length = n;
            memcpy(line, attempt, size_t(n) + 1);
        }
    }
    set->made++;
    return length;
}

size_t write_exercises(exercise_set *set, int count, char *text, size_t size) {
    size_t used = 0;
    for (int i = 0; i < count; i++) {
        char line[exercise_length_max + 1];
        int n = next_exercise(set, line);
        if (used + size_t(n) + 1 > size) break;
        memcpy(text + used, line, size_t(n));
        used += size_t(n);
        text[used++] = '\n';
    }
    return used;
}

int print_exercises(exercise_set *set, int count, int fd) {
    // A reader that closes the pipe early has had all it wanted: the write
    // says so, rather than the signal ending the program.
    signal(SIGPIPE, SIG_IGN);
    char block[64 * (exercise_length_max + 1)];
    for (int done = 0; done < count;) {
        int n = count - done < 64 ? count - done : 64;
        size_t size = write_exercises(set, n, block, sizeof block);
        done += n;
        write_result r = write_all(fd, block, size);
        if (r.end != write_end::failed) continue;
        if (r.error == EPIPE) return 0; // the reader has gone
        report_write_error(r.error);
        return 1;
    }
    return 0;
}

uint64_t seed_from_clock() {
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t state = uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
    state ^= uint64_t(getpid()) << 40;
    return next_random(&state);
}
