// The exact arithmetic of the evaluation's values.
#include "engine/fraction.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The arithmetic at the edges of 64 bits, beyond what single digits reach
// in a few steps: a numerator reaches -2^63, but no denominator 2^63.
TEST(fraction, EdgesOf64Bits) {
    using af = arith_fault;
    // -2^63 is reached by subtraction because C++ has no negative literals: 9223372036854775808
    // would have to fit long long before the minus applied.
    const long long most = 0x7fffffffffffffffLL, least = -most - 1;
    const struct {
        fraction l;
        // For '%' the remainder takes the sign of the left operand, so least % 10 is -8. least %
        // -1 must give 0, though on plain long long it is undefined, since the quotient 2^63 does
        // not fit.
        char op;
        // For '^' this is the exponent, and a negative one turns the base over: (-2/3)^-3 is
        // -27/8.
        fraction r;
        // The limit is exact: 3^39 is 4052555153018976267 and fits, while 3^40 is about 1.2 *
        // 10^19, above 2^63 - 1.
        arith_fault fault;
        // Compared only when fault is none; the other rows leave it empty.
        fraction want;
    } cases[] = {
        {whole(most), '*', whole(most), af::too_large, {}},
        {whole(most), '+', whole(1), af::too_large, {}},
        {whole(-most), '-', whole(1), af::none, whole(least)},
        {whole(least), '-', whole(1), af::too_large, {}},
        {whole(least), '*', whole(-1), af::too_large, {}}, // 2^63
        {whole(least), '/', whole(-1), af::too_large, {}},
        {whole(least), '/', whole(least), af::none, whole(1)},
        {whole(least), '-', whole(least), af::none, whole(0)},
        {whole(least), '%', whole(-1), af::none, whole(0)},
        {whole(least), '%', whole(10), af::none, whole(-8)},
        {whole(least), '/', whole(2), af::none, whole(least / 2)},
        {whole(1), '/', whole(least), af::too_large, {}}, // -1/2^63
        {whole(least), '^', whole(-1), af::too_large, {}},
        {whole(least), '^', whole(1), af::none, whole(least)},
        {whole(-most), '+', whole(most), af::none, whole(0)},
        {{1, most}, '+', {1, most}, af::none, {2, most}},
        {{1, most}, '*', {1, 2}, af::too_large, {}},
        {{1, most}, '*', whole(most), af::none, whole(1)},
        {whole(most), '/', {1, most}, af::too_large, {}},
        {{-6, 35}, '/', {-10, 21}, af::none, {9, 25}},
        {whole(most), '%', whole(-1), af::none, whole(0)},
        {whole(-most), '%', whole(10), af::none, whole(-7)},
        {whole(-2), '^', whole(63), af::none, whole(least)},
        {whole(2), '^', whole(63), af::too_large, {}},
        {whole(2), '^', whole(-63), af::too_large, {}}, // 1/2^63
        {whole(-2), '^', whole(61), af::none, whole(-(1LL << 61))},
        {whole(2), '^', whole(-62), af::none, {1, 1LL << 62}},
        {whole(-1), '^', whole(most), af::none, whole(-1)},
        {whole(1), '^', whole(-most), af::none, whole(1)},
        {whole(0), '^', whole(most), af::none, whole(0)},
        {{-2, 3}, '^', whole(-3), af::none, {-27, 8}},
        {{1, 2}, '^', whole(-2), af::none, whole(4)},
        {whole(3), '^', whole(39), af::none, whole(4052555153018976267LL)},
        {whole(3), '^', whole(40), af::too_large, {}},
    };
    for (const auto &c : cases) {
        // A marker that no row expects as its result, so a write on a fault shows up below.
        fraction out = {42, 43};
        arith_fault f = apply(c.op, c.l, c.r, out);
        const std::string what = std::to_string(c.l.num) + "/" + std::to_string(c.l.den) + c.op +
                                 std::to_string(c.r.num) + "/" + std::to_string(c.r.den);
        EXPECT_EQ(f, c.fault) << what;
        if (c.fault == af::none) {
            // Numerator and denominator are compared apart, so an equal value is not enough: the
            // result must be in lowest terms with the sign on top. (-6/35) / (-10/21) is
            // -126/-350, which must come out as 9/25.
            EXPECT_EQ(out.num, c.want.num) << what;
            EXPECT_EQ(out.den, c.want.den) << what;
        } else {
            EXPECT_EQ(out.num, 42) << what; // left alone
        }
    }
}

TEST(fraction, Text) {
    const long long most = 0x7fffffffffffffffLL;
    char out[fraction_text_max];
    fraction_text({-1, 2}, out, sizeof out);
    EXPECT_STREQ(out, "-1/2");
    // A denominator of 1 is not written.
    fraction_text(whole(-7), out, sizeof out);
    EXPECT_STREQ(out, "-7");
    // Neighbouring integers share no factor, so this pair is already in lowest terms.
    fraction_text({-most, most - 1}, out, sizeof out);
    EXPECT_STREQ(out, "-9223372036854775807/9223372036854775806");
    fraction_text(whole(-most - 1), out, sizeof out);
    EXPECT_STREQ(out, "-9223372036854775808");
    // The longest text tried here: 20 characters, the slash and 19 more, 40 before the terminating
    // NUL.
    fraction_text({-most - 1, most}, out, sizeof out);
    EXPECT_STREQ(out, "-9223372036854775808/9223372036854775807");
}

// The decimal digits of v, for the messages and the expected values.
std::string digits(int128 v) {
    // The loop below runs no turn for 0 and would leave the text empty.
    if (v == 0) return "0";
    std::string s;
    // Kept now, because the loop brings v down to 0.
    bool negative = v < 0;
    // Digits come lowest first, so each goes in at the front. A remainder has the sign of v, so
    // the digit is negated rather than v, whose lowest value has no positive counterpart: -27
    // gives 7, then 2, then the minus.
    for (; v; v /= 10) s.insert(s.begin(), char('0' + (negative ? -(v % 10) : v % 10)));
    return negative ? "-" + s : s;
}

// The arithmetic at the edges of 128 bits: sums whose terms leave 128 bits
// on the way, and what is known of a result that leaves them.
TEST(fraction, EdgesOf128Bits) {
    using af = arith_fault;
    // 2^127 - 1, built from 2^126 because 2^127 itself does not fit on the way. With these, (2^126
    // + 1 + most) / (3 * 2^100) is 3 * 2^126 / (3 * 2^100), or 2^26 = 67108864, though the sum of
    // the numerators passes 2^127.
    const int128 most = ((int128(1) << 126) - 1) * 2 + 1, two100 = int128(1) << 100,
                 two126 = int128(1) << 126;
    const struct {
        ratio l;
        char op;
        ratio r;
        arith_fault fault;
        // Text, as the language has no 128-bit literals; the denominator is written even when it
        // is 1.
        const char *want; // on none
        // The sign of the exact result and whether it is an integer: -most/3 - most/3 is negative
        // and leaves a remainder of thirds, so {-1, false}.
        beyond past;      // on too_large
    } cases[] = {
        {{most, 1}, '*', {1, 1}, af::none, "170141183460469231731687303715884105727/1", {}},
        {{-most, 1}, '+', {most, 1}, af::none, "0/1", {}},
        {{most, 1}, '+', {1, 1}, af::too_large, "", {1, true}},
        {{-most, 1}, '-', {1, 1}, af::too_large, "", {-1, true}}, // -2^127 is left out
        {{1, most}, '+', {1, most - 1}, af::too_large, "", {1, false}},
        // The numerators reach 2^127 before they are reduced.
        {{two126 + 1, int128(1) << 120},
         '+',
         {two126 - 1, int128(1) << 120},
         af::none,
         "128/1",
         {}},
        {{two126 + 1, 3 * two100}, '+', {most, 3 * two100}, af::none, "67108864/1", {}},
        {{-most, 3}, '-', {most, 3}, af::too_large, "", {-1, false}},
        {{most, 2}, '*', {4, most}, af::none, "2/1", {}},
        {{most, 1}, '*', {2, 1}, af::too_large, "", {1, true}},
        {{most, 1}, '/', {-most, 2}, af::none, "-2/1", {}},
        {{1, 2}, '^', {128, 1}, af::too_large, "", {1, false}},
        {{-2, 1}, '^', {127, 1}, af::too_large, "", {-1, true}},
        {{-2, 1}, '^', {126, 1}, af::none, "85070591730234615865843651857942052864/1", {}},
        {{-3, 2}, '^', {-3, 1}, af::none, "-8/27", {}},
        {{3, 1}, '^', {80, 1}, af::none, "147808829414345923316083210206383297601/1", {}},
        {{3, 1}, '^', {81, 1}, af::too_large, "", {1, true}},
        {{1, 1}, '^', {-most, 1}, af::none, "1/1", {}},
        {{-1, 1}, '^', {most, 1}, af::none, "-1/1", {}},
        {{-most, 1}, '%', {10, 1}, af::none, "-7/1", {}},
    };
    for (const auto &c : cases) {
        ratio out = {42, 43};
        // No too_large row expects sign 0, so a call that reports the fault without filling this
        // in fails.
        beyond past = {0, false};
        arith_fault f = apply_ratio(c.op, c.l, c.r, out, past);
        // std::to_string has no overload for 128 bits, hence digits.
        const std::string what = digits(c.l.num) + "/" + digits(c.l.den) + c.op + digits(c.r.num) +
                                 "/" + digits(c.r.den);
        EXPECT_EQ(f, c.fault) << what;
        if (c.fault == af::none) {
            EXPECT_EQ(digits(out.num) + "/" + digits(out.den), c.want) << what;
        } else {
            EXPECT_EQ(out.num, 42) << what; // left alone
            EXPECT_EQ(past.sign, c.past.sign) << what;
            EXPECT_EQ(past.integer, c.past.integer) << what;
        }
    }
}

} // namespace
