// Exact arithmetic on fractions of 64-bit integers, for the values of the
// evaluation: every result is reduced or, where it cannot be had, a fault
// that says why. Nothing here overflows: each operation is checked.
#pragma once

// A value p/q, always reduced: q > 0, the sign in p, gcd(|p|, q) = 1, so
// that an integer has q = 1. Both lie within -(2^63 - 1) to 2^63 - 1, which
// keeps every negation in range.
struct fraction {
    long long num;
    long long den;
};

// Why an operation has no value. Every fault but too_large makes the value
// undefined.
enum class arith_fault : unsigned char {
    none,
    division_by_zero,      // / or % by 0, or 0 to a negative power
    remainder_of_fraction, // % of a value that is not an integer
    fractional_exponent,   // ^ with an exponent that is not an integer
    too_large,             // the numerator or the denominator leaves 64 bits
};

inline bool is_undefined(arith_fault f) {
    return f != arith_fault::none && f != arith_fault::too_large;
}

// The integer v as a fraction.
inline fraction whole(long long v) { return {v, 1}; }

// l op r for op one of + - * / % ^, into out, which is left alone on a
// fault. % is the remainder of the division that truncates towards 0, so it
// takes the sign of l; ^ takes an integer exponent, a negative one giving
// the reciprocal's power, and 0^0 is 1.
arith_fault apply(char op, fraction l, fraction r, fraction &out);

// Room for the longest text of a fraction, its NUL included.
constexpr int fraction_text_max = 48;

// f as the program writes it: "6", "-1", "7/2", "-1/2".
void fraction_text(fraction f, char *out, int n);
