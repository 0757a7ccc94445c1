#include "engine/number.h"

namespace {

bool zero(const number &n) { return n.exact && n.v.num == 0; }
bool unit(const number &n, int s) { return n.exact && n.v.num == s && n.v.den == 1; } // s = 1, -1
bool nonzero(const number &n) { return n.sign != sign_known::any; }
bool positive(const number &n) { return n.sign == sign_known::positive; }
bool negative(const number &n) { return n.sign == sign_known::negative; }
bool integer(const number &n) { return n.kind == integer_known::integer; }
bool fractional(const number &n) { return n.kind == integer_known::fraction; }

number inexact(sign_known s, integer_known k, bool defined) {
    number n = {};
    n.sign = s, n.kind = k, n.defined = defined;
    return n;
}

sign_known flip(sign_known s) {
    if (s == sign_known::positive) return sign_known::negative;
    if (s == sign_known::negative) return sign_known::positive;
    return s;
}

number negation(number n) {
    n.v.num = -n.v.num; // within range: both signs reach 2^127 - 1
    n.sign = flip(n.sign);
    return n;
}

// The sign of a product or a quotient of values of signs a and b.
sign_known times(sign_known a, sign_known b) {
    if (a == sign_known::any || b == sign_known::any) return sign_known::any;
    if (a == sign_known::nonzero || b == sign_known::nonzero) return sign_known::nonzero;
    return a == b ? sign_known::positive : sign_known::negative;
}

// The sign of a sum of values of signs a and b.
sign_known plus(sign_known a, sign_known b) {
    return a == b && (a == sign_known::positive || a == sign_known::negative) ? a : sign_known::any;
}

// Whether a sum of values of kinds a and b is an integer: an integer and a
// value that is not one never add up to one.
integer_known plus(integer_known a, integer_known b) {
    if (a == integer_known::any || b == integer_known::any) return integer_known::any;
    return a == b && a == integer_known::fraction ? integer_known::any
           : a == b                               ? integer_known::integer
                                                  : integer_known::fraction;
}

// What is known of a power of l to an exponent r that is not known not to
// be an integer: a power of a positive value is positive, an even one of a
// value not 0 is positive, and an odd one keeps its sign.
number raised(const number &l, const number &r) {
    sign_known s = sign_known::any;
    if (positive(l))
        s = sign_known::positive;
    else if (nonzero(l) && r.exact)
        s = r.v.num % 2 == 0 ? sign_known::positive : l.sign;
    else if (nonzero(l))
        s = sign_known::nonzero;
    integer_known k = integer_known::any;
    if (integer(r) && positive(r) && l.kind != integer_known::any) k = l.kind;
    return inexact(s, k, integer(r) && (nonzero(l) || positive(r)));
}

// l op r where one part at least is not exact, no fault standing.
number partly(char op, const number &l, const number &r) {
    const number nought = known({0, 1}), one = known({1, 1});
    switch (op) {
    case '+':
        if (zero(l)) return r;
        if (zero(r)) return l;
        return inexact(plus(l.sign, r.sign), plus(l.kind, r.kind), true);
    case '-': return partly('+', l, negation(r));
    case '*':
        if (zero(l) || zero(r)) return nought;
        if (unit(l, 1) || unit(l, -1)) return unit(l, 1) ? r : negation(r);
        if (unit(r, 1) || unit(r, -1)) return unit(r, 1) ? l : negation(l);
        return inexact(times(l.sign, r.sign),
                       integer(l) && integer(r) ? integer_known::integer : integer_known::any,
                       true);
    case '/':
        if (unit(r, 1) || unit(r, -1)) return unit(r, 1) ? l : negation(l);
        if (zero(l) && nonzero(r)) return nought;
        return inexact(times(l.sign, r.sign), integer_known::any, nonzero(r));
    case '%':
        if (integer(l) && (unit(r, 1) || unit(r, -1))) return nought;
        if (zero(l) && integer(r) && nonzero(r)) return nought;
        return inexact(sign_known::any, integer_known::integer,
                       integer(l) && integer(r) && nonzero(r));
    case '^':
        if (zero(r)) return one; // 0^0 too
        if (unit(r, 1)) return l;
        if (zero(l) && positive(r) && integer(r)) return nought;
        if (unit(l, 1) && integer(r)) return one;
        return raised(l, r);
    default: return l;
    }
}

} // namespace

number known(ratio v) {
    number n = {};
    n.exact = true;
    n.v = v;
    n.sign = v.num > 0 ? sign_known::positive : v.num < 0 ? sign_known::negative : sign_known::any;
    n.kind = v.den == 1 ? integer_known::integer : integer_known::fraction;
    n.defined = true;
    return n;
}

number unknown() { return inexact(sign_known::any, integer_known::any, true); }

arith_fault combine(char op, const number &l, const number &r, number &out) {
    switch (op) {
    case '/':
        if (zero(r)) return arith_fault::division_by_zero;
        break;
    case '%':
        if (fractional(l) || fractional(r)) return arith_fault::remainder_of_fraction;
        if (zero(r)) return arith_fault::division_by_zero;
        break;
    case '^':
        if (fractional(r)) return arith_fault::fractional_exponent;
        if (zero(l) && negative(r)) return arith_fault::division_by_zero;
        break;
    default: break;
    }
    number n;
    if (l.exact && r.exact) {
        ratio v;
        beyond past;
        arith_fault f = apply_ratio(op, l.v, r.v, v, past);
        if (is_undefined(f)) return f;
        if (f == arith_fault::none)
            n = known(v);
        else
            n = inexact(past.sign > 0 ? sign_known::positive : sign_known::negative,
                        past.integer ? integer_known::integer : integer_known::fraction, true);
    } else {
        n = partly(op, l, r);
    }
    n.defined = n.defined && l.defined && r.defined;
    out = n;
    return arith_fault::none;
}
