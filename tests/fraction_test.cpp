// The exact arithmetic of the evaluation's values.
#include "engine/fraction.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The arithmetic at the edges of 64 bits, beyond what single digits reach
// in a few steps.
TEST(fraction, EdgesOf64Bits) {
    using af = arith_fault;
    // The largest value, 2^63 - 1, puts the limit inside the intermediate steps as well as the
    // results. 1/most + 1/most fits only if the shared denominator isn't squared, and (-6/35) /
    // (-10/21) is 126/350, which reduces by 14 to 9/25. 3^39 still fits, while 3^40 is about 1.2 *
    // 10^19 and does not. The huge exponents on 1, -1 and 0 need a power that doesn't multiply
    // once per unit of exponent.
    const long long most = 0x7fffffffffffffffLL;
    const struct {
        fraction l;
        char op;
        fraction r;
        arith_fault fault;
        fraction want;
    } cases[] = {
        {whole(most), '*', whole(most), af::too_large, {}},
        {whole(most), '+', whole(1), af::too_large, {}},
        {whole(-most), '-', whole(1), af::too_large, {}}, // -2^63 is left out: it has no negation
        {whole(-most), '+', whole(most), af::none, whole(0)},
        {{1, most}, '+', {1, most}, af::none, {2, most}},
        {{1, most}, '*', {1, 2}, af::too_large, {}},
        {{1, most}, '*', whole(most), af::none, whole(1)},
        {whole(most), '/', {1, most}, af::too_large, {}},
        {{-6, 35}, '/', {-10, 21}, af::none, {9, 25}},
        {whole(most), '%', whole(-1), af::none, whole(0)},
        {whole(-most), '%', whole(10), af::none, whole(-7)},
        {whole(-2), '^', whole(63), af::too_large, {}}, // -2^63 again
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
        // No case expects 42/43, so a result that was never written can't pass for a right one.
        fraction out = {42, 43};
        arith_fault f = apply(c.op, c.l, c.r, out);
        const std::string what = std::to_string(c.l.num) + "/" + std::to_string(c.l.den) + c.op +
                                 std::to_string(c.r.num) + "/" + std::to_string(c.r.den);
        EXPECT_EQ(f, c.fault) << what;
        if (c.fault == af::none) {
            // Numerator and denominator are compared separately, so an equal value in another form
            // fails: (-2/3)^-3 must come out as -27/8, not 27/-8.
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
    // The buffer still holds "-1/2", so without its own terminator this text would read "-7/2".
    fraction_text(whole(-7), out, sizeof out);
    EXPECT_STREQ(out, "-7");
    // Consecutive integers share no factor, so this fraction can't be shortened; its text takes 40
    // characters and the terminator.
    fraction_text({-most, most - 1}, out, sizeof out);
    EXPECT_STREQ(out, "-9223372036854775807/9223372036854775806");
}

} // namespace
