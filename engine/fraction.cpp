#include "engine/fraction.h"

#include <climits>
#include <cstdio>

namespace {

__extension__ typedef unsigned __int128 u128;

constexpr int128 most = int128(~u128(0) >> 1); // 2^127 - 1, the largest |num| and den
constexpr u128 low = ~0ULL;                    // the low 64 bits

u128 magnitude(int128 v) { return v < 0 ? u128(0) - u128(v) : u128(v); }

u128 gcd(u128 a, u128 b) {
    while (b) {
        u128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// a * b into out; false when it leaves the range of a ratio's part.
bool times(u128 a, u128 b, u128 &out) {
    return !__builtin_mul_overflow(a, b, &out) && out <= u128(most);
}

// An unsigned 256-bit integer: the terms of a sum before it is reduced.
struct u256 {
    u128 hi, lo;
};

bool operator<(u256 a, u256 b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }
u256 operator+(u256 a, u256 b) { return {a.hi + b.hi + (a.lo + b.lo < a.lo), a.lo + b.lo}; }
u256 operator-(u256 a, u256 b) { return {a.hi - b.hi - (a.lo < b.lo), a.lo - b.lo}; } // a >= b

// a * b in full, from its four 64-bit partial products.
u256 product(u128 a, u128 b) {
    u128 a0 = a & low, a1 = a >> 64, b0 = b & low, b1 = b >> 64;
    u128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    u128 mid = (p00 >> 64) + (p01 & low) + (p10 & low); // below 3 * 2^64
    return {p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64), (mid << 64) | (p00 & low)};
}

// n / d into q, returning the remainder; d from 1 to 2^127 - 1, so that
// the running remainder, below d, never loses a bit when shifted.
u128 divide(u256 n, u128 d, u256 &q) {
    q = {0, 0};
    u128 r = 0;
    for (int i = 255; i >= 0; i--) {
        u128 &half = i >= 128 ? q.hi : q.lo;
        int at = i % 128;
        r = r << 1 | (((i >= 128 ? n.hi : n.lo) >> at) & 1);
        if (r >= d) r -= d, half |= u128(1) << at;
    }
    return r;
}

// A signed 256-bit integer as its sign and magnitude.
struct s256 {
    bool negative;
    u256 mag;
};

s256 signed_product(int128 a, u128 b) { return {a < 0, product(magnitude(a), b)}; }

s256 operator+(s256 a, s256 b) {
    if (a.negative == b.negative) return {a.negative, a.mag + b.mag};
    if (a.mag < b.mag) return {b.negative, b.mag - a.mag};
    return {a.negative, a.mag - b.mag};
}

// The sign, magnitudes and denominator of a result into out, or too_large
// with what is known of it.
arith_fault settle(bool negative, bool num_fits, u128 num, bool den_fits, u128 den, ratio &out,
                   beyond &past) {
    if (!num_fits || !den_fits) {
        past = {static_cast<signed char>(negative ? -1 : 1), den_fits && den == 1};
        return arith_fault::too_large;
    }
    out = {negative ? -int128(num) : int128(num), int128(den)};
    return arith_fault::none;
}

// p/q + r/s. With g = gcd(q, s), the sum is (p s/g + r q/g) / (q s/g), and
// its numerator shares no factor with q/g or s/g, so that it reduces by
// its gcd with g alone.
arith_fault sum(ratio l, ratio r, ratio &out, beyond &past) {
    u128 q = u128(l.den), s = u128(r.den), g = gcd(q, s);
    s256 n = signed_product(l.num, s / g) + signed_product(r.num, q / g);
    if (n.mag.hi == 0 && n.mag.lo == 0) {
        out = {0, 1};
        return arith_fault::none;
    }
    u256 quotient;
    u128 h = gcd(g, divide(n.mag, g, quotient));
    divide(n.mag, h, quotient);
    u128 den;
    bool den_fits = times(q / g, s / h, den);
    return settle(n.negative, quotient.hi == 0 && quotient.lo <= u128(most), quotient.lo, den_fits,
                  den, out, past);
}

// p/q * r/s, each numerator first reduced against the other denominator,
// so that the products are the reduced result's parts.
arith_fault product(ratio l, ratio r, ratio &out, beyond &past) {
    u128 p = magnitude(l.num), q = u128(l.den), rn = magnitude(r.num), s = u128(r.den);
    u128 g1 = gcd(p, s), g2 = gcd(rn, q), num, den;
    bool num_fits = times(p / g1, rn / g2, num), den_fits = times(q / g2, s / g1, den);
    return settle((l.num < 0) != (r.num < 0), num_fits, num, den_fits, den, out, past);
}

// b^e for e >= 0 into out; false when a step leaves the range. A square
// that overflows while bits of e are left means the result does too: the
// highest bit of e multiplies that square into it.
bool power(u128 b, u128 e, u128 &out) {
    u128 r = 1;
    while (e) {
        if ((e & 1) && !times(r, b, r)) return false;
        e >>= 1;
        if (e && !times(b, b, b)) return false;
    }
    out = r;
    return true;
}

} // namespace

arith_fault apply_ratio(char op, ratio l, ratio r, ratio &out, beyond &past) {
    switch (op) {
    case '+': return sum(l, r, out, past);
    case '-': return sum(l, {-r.num, r.den}, out, past);
    case '*': return product(l, r, out, past);
    case '/':
        if (r.num == 0) return arith_fault::division_by_zero;
        return product(l, {r.num < 0 ? -r.den : r.den, int128(magnitude(r.num))}, out, past);
    case '%':
        if (l.den != 1 || r.den != 1) return arith_fault::remainder_of_fraction;
        if (r.num == 0) return arith_fault::division_by_zero;
        out = {l.num % r.num, 1}; // both within range: no overflow
        return arith_fault::none;
    case '^': {
        if (r.den != 1) return arith_fault::fractional_exponent;
        int128 e = r.num;
        ratio b = l;
        if (e < 0) {
            if (l.num == 0) return arith_fault::division_by_zero;
            b = {l.num < 0 ? -l.den : l.den, int128(magnitude(l.num))};
            e = -e;
        }
        // b is reduced, so its powers are too.
        u128 num = 0, den = 0;
        bool num_fits = power(magnitude(b.num), u128(e), num);
        bool den_fits = power(u128(b.den), u128(e), den);
        return settle(b.num < 0 && (e & 1), num_fits, num, den_fits, den, out, past);
    }
    default: return arith_fault::none;
    }
}

bool narrow(ratio f, fraction &out) {
    if (f.num < LLONG_MIN || f.num > LLONG_MAX || f.den > LLONG_MAX) return false;
    out = {(long long)f.num, (long long)f.den};
    return true;
}

arith_fault apply(char op, fraction l, fraction r, fraction &out) {
    ratio v;
    beyond past;
    arith_fault f = apply_ratio(op, {l.num, l.den}, {r.num, r.den}, v, past);
    if (f != arith_fault::none) return f;
    return narrow(v, out) ? arith_fault::none : arith_fault::too_large;
}

void fraction_text(fraction f, char *out, int n) {
    if (n <= 0) return;
    if (f.den == 1)
        snprintf(out, size_t(n), "%lld", f.num);
    else
        snprintf(out, size_t(n), "%lld/%lld", f.num, f.den);
}
