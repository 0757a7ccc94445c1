// What is known of the value of a part of an expression, where its exact
// value may not be: a letter stands for any number, and a part whose
// numerator or denominator leaves 128 bits is known only by its sign and
// whether it is an integer, where these are known. The combination of two
// parts is undefined where the operator is undefined whatever the unknown
// values are, and exact where the result does not depend on them.
#pragma once

#include "engine/fraction.h"

// What is known of the sign of a value.
enum class sign_known : unsigned char {
    any,      // it may be 0
    nonzero,  // not 0, the sign unknown
    positive, //
    negative, //
};

// What is known of whether a value is an integer.
enum class integer_known : unsigned char {
    any,
    integer,
    fraction, // not an integer
};

// A value, exact or known in part. The facts hold wherever the value is
// defined; defined says that it is so for every value of what is unknown.
struct number {
    bool exact; // the value is v
    ratio v;    // when exact
    sign_known sign;
    integer_known kind;
    bool defined;
};

// The exact value v.
number known(ratio v);

// A letter: any number.
number unknown();

// l op r for op one of + - * / % ^, into out, which is left alone on a
// fault. The fault is one that makes the value undefined, and only where
// it is so whatever the unknown values are: / and % by an exact 0, % with
// a part known not to be an integer, ^ with an exponent known not to be
// one, 0 to a power known to be negative. Otherwise out is exact where both
// parts are and the result fits 128 bits, and where it does not depend on
// what is unknown: x*0 = 0*x = 0, 0/x = 0 for x not 0, x%1 = 0 for an
// integer x and 0%x = 0 for one not 0, x^0 = 1, 0^x = 0 for a positive
// integer x, 1^x = 1 for an integer x, and x+0, x-0, x*1, x/1 and x^1 are
// x. Else out is what is known of the result.
arith_fault combine(char op, const number &l, const number &r, number &out);
