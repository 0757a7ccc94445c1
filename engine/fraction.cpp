#include "engine/fraction.h"

#include <cstdio>

namespace {

// Wide enough for the product of two numerators and for the sum of two
// such products, so that a result is reduced before its range is checked:
// nothing is called too large that fits once reduced.
__extension__ typedef __int128 wide;

constexpr long long most = 0x7fffffffffffffffLL; // 2^63 - 1, the largest |num| and den

wide gcd(wide a, wide b) {
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    while (b) {
        wide t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// p/q, q not 0, reduced into out; too_large when a part leaves the range.
arith_fault reduce(wide p, wide q, fraction &out) {
    if (q < 0) p = -p, q = -q;
    wide g = gcd(p, q); // at least 1, since q is not 0
    p /= g, q /= g;
    if (p > most || p < -most || q > most) return arith_fault::too_large;
    out = {(long long)p, (long long)q};
    return arith_fault::none;
}

// b^e for e >= 0 into out; false when a step leaves the range. A square
// that overflows while bits of e are left means the result does too: the
// highest bit of e multiplies that square into it.
bool power(long long b, long long e, long long &out) {
    long long r = 1;
    while (e) {
        if ((e & 1) && (__builtin_mul_overflow(r, b, &r) || r < -most)) return false;
        e >>= 1;
        if (e && __builtin_mul_overflow(b, b, &b)) return false;
    }
    out = r;
    return true;
}

} // namespace

arith_fault apply(char op, fraction l, fraction r, fraction &out) {
    wide ln = l.num, ld = l.den, rn = r.num, rd = r.den;
    switch (op) {
    case '+': return reduce(ln * rd + rn * ld, ld * rd, out);
    case '-': return reduce(ln * rd - rn * ld, ld * rd, out);
    case '*': return reduce(ln * rn, ld * rd, out);
    case '/':
        if (r.num == 0) return arith_fault::division_by_zero;
        return reduce(ln * rd, ld * rn, out);
    case '%':
        if (l.den != 1 || r.den != 1) return arith_fault::remainder_of_fraction;
        if (r.num == 0) return arith_fault::division_by_zero;
        out = whole(l.num % r.num); // both within range: no overflow
        return arith_fault::none;
    case '^': {
        if (r.den != 1) return arith_fault::fractional_exponent;
        long long e = r.num;
        fraction b = l;
        if (e < 0) {
            if (l.num == 0) return arith_fault::division_by_zero;
            b = l.num < 0 ? fraction{-l.den, -l.num} : fraction{l.den, l.num};
            e = -e;
        }
        // b is reduced, so its powers are too.
        fraction p;
        if (!power(b.num, e, p.num) || !power(b.den, e, p.den)) return arith_fault::too_large;
        out = p;
        return arith_fault::none;
    }
    default: return arith_fault::none;
    }
}

void fraction_text(fraction f, char *out, int n) {
    if (n <= 0) return;
    if (f.den == 1)
        snprintf(out, size_t(n), "%lld", f.num);
    else
        snprintf(out, size_t(n), "%lld/%lld", f.num, f.den);
}
