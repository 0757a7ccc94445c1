// Exact arithmetic on fractions, for the values of the evaluation. A value
// is shown as a fraction of 64-bit integers and worked on as a fraction of
// 128-bit ones, so that a part too large to show still counts towards a
// result that is not. Every result is reduced or, where it cannot be had, a
// fault that says why. Nothing here overflows: each operation is checked.
#pragma once

__extension__ typedef __int128 int128;

// A value p/q as shown, always reduced: q > 0, the sign in p,
// gcd(|p|, q) = 1, so that an integer has q = 1. p lies within -2^63 to
// 2^63 - 1 and q within 1 to 2^63 - 1; nothing negates a fraction, the
// arithmetic is done on ratios.
struct fraction {
    long long num;
    long long den;
};

// A value p/q as worked on, reduced like a fraction, both parts within
// -(2^127 - 1) to 2^127 - 1, which keeps every negation in range.
struct ratio {
    int128 num;
    int128 den;
};

// Why an operation has no value. Every fault but too_large makes the value
// undefined.
enum class arith_fault : unsigned char {
    none,
    division_by_zero,      // / or % by 0, or 0 to a negative power
    remainder_of_fraction, // % of a value that is not an integer
    fractional_exponent,   // ^ with an exponent that is not an integer
    too_large,             // the numerator or the denominator leaves its range
};

inline bool is_undefined(arith_fault f) {
    return f != arith_fault::none && f != arith_fault::too_large;
}

// The integer v as a fraction.
inline fraction whole(long long v) { return {v, 1}; }

// What is known of an exact result that leaves the range of a ratio.
struct beyond {
    signed char sign; // 1 or -1: such a result is never 0
    bool integer;     // its reduced denominator is 1
};

// l op r for op one of + - * / % ^, into out, which is left alone on a
// fault; on too_large, past says what is known of the result. % is the
// remainder of the division that truncates towards 0, so it takes the sign
// of l; ^ takes an integer exponent, a negative one giving the reciprocal's
// power, and 0^0 is 1. Sums are worked in 256 bits: any result whose
// reduced parts fit comes out, however large the terms on the way.
arith_fault apply_ratio(char op, ratio l, ratio r, ratio &out, beyond &past);

// f as shown, into out; false when a part leaves the range of a fraction.
bool narrow(ratio f, fraction &out);

// The same as apply_ratio on fractions: too_large where the result does
// not fit a fraction.
arith_fault apply(char op, fraction l, fraction r, fraction &out);

// Room for the longest text of a fraction, its NUL included.
constexpr int fraction_text_max = 48;

// f as the program writes it: "6", "-1", "7/2", "-1/2".
void fraction_text(fraction f, char *out, int n);
