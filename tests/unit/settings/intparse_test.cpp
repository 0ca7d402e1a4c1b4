// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/intparse.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace memlet {
namespace {

// Checks the conversion of text to a 32-bit signed integer, in decimal or in hexadecimal with
// several prefixes. A table of cases drives one parameterized test of parseInteger, where nullopt
// stands for rejected text. A separate test covers parseIntegerOr, which puts a fallback in place
// of a rejection.
struct IntCase {
    std::string text;
    std::optional<std::int32_t> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of IntCase.
// Without it a parameter would be shown as raw bytes.
void PrintTo(const IntCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseIntegerTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseIntegerTest, Parses) {
    const IntCase& c = GetParam();
    EXPECT_EQ(parseInteger(c.text), c.expected) << "text: \"" << c.text << '"';
}

constexpr std::nullopt_t kInvalid = std::nullopt;

// Hexadecimal reaches further than decimal: 2147483648 is rejected, but $80000000 has the same
// magnitude and is taken as the bits of INT_MIN. Negating that wraps back to INT_MIN, and
// -$FFFFFFFF is the negative of -1, so 1. Leading zeros do not count towards the eight digits, as
// $0000000001 shows. The last case passes its length because the string would otherwise end before
// the NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseIntegerTest,
    ::testing::Values(
        // Decimal.
        IntCase{"12", 12}, IntCase{"007", 7}, IntCase{"0", 0}, IntCase{"+5", 5}, IntCase{"-7", -7},
        IntCase{"2147483647", INT_MAX}, IntCase{"2147483648", kInvalid},
        IntCase{"-2147483648", INT_MIN}, IntCase{"-2147483649", kInvalid},
        IntCase{"+2147483648", kInvalid}, IntCase{"99999999999999999999", kInvalid},
        // Hexadecimal, every prefix.
        IntCase{"0x1F", 31}, IntCase{"0X1f", 31}, IntCase{"$1f", 31}, IntCase{"x1F", 31},
        IntCase{"X1f", 31}, IntCase{"0x80", 128}, IntCase{"-0x10", -16}, IntCase{"-$10", -16},
        IntCase{" 0x10", 16}, IntCase{"+0x10", 16}, IntCase{"$0000000001", 1},
        // Eight digits from 8 up are bit patterns; the sign negates with wrap-around.
        IntCase{"$FFFFFFFF", -1}, IntCase{"$80000000", INT_MIN}, IntCase{"$7FFFFFFF", INT_MAX},
        IntCase{"$100000000", kInvalid}, IntCase{"-$80000000", INT_MIN}, IntCase{"-$FFFFFFFF", 1},
        IntCase{"0xFFFFFFFF", -1},
        // Blanks: leading spaces only.
        IntCase{" 12", 12}, IntCase{"   -3", -3}, IntCase{"12 ", kInvalid},
        IntCase{"\t12", kInvalid}, IntCase{"- 3", kInvalid},
        // No digits, or anything else.
        IntCase{"", kInvalid}, IntCase{" ", kInvalid}, IntCase{"-", kInvalid},
        IntCase{"+", kInvalid}, IntCase{"$", kInvalid}, IntCase{"x", kInvalid},
        IntCase{"0x", kInvalid}, IntCase{"-0x", kInvalid}, IntCase{"-$", kInvalid},
        IntCase{"+-1", kInvalid}, IntCase{"--1", kInvalid}, IntCase{"1.5", kInvalid},
        IntCase{"true", kInvalid}, IntCase{"200px", kInvalid}, IntCase{"$1G", kInvalid},
        IntCase{"0x0x1", kInvalid}, IntCase{"$$1", kInvalid}, IntCase{"12abc", kInvalid},
        IntCase{std::string("1\0", 2), kInvalid}));

// The fallback depends on validity, not on the result: "0" gives 0 and not 7.
TEST(ParseIntegerOrTest, FallsBackOnlyWhenInvalid) {
    EXPECT_EQ(parseIntegerOr("0x80", 220), 128);
    EXPECT_EQ(parseIntegerOr("200px", 220), 220);
    EXPECT_EQ(parseIntegerOr("", 7), 7);
    EXPECT_EQ(parseIntegerOr("0", 7), 0);
}

}  // namespace
}  // namespace memlet
