// SPDX-License-Identifier: GPL-3.0-or-later
// The value-or-failure record: which of the two it holds, both kept whole, move-only values
// handed on, and the form without a value.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "platform/Failure.h"

namespace vexo {

namespace {

// Half and Check return a success or a Failure by plain conversion, and the tests read the result
// back through ok(), the bool conversion and the accessors. An odd number or a false flag takes
// the failure path. Between them they cover a record with a value and one without.
Expected<int> Half(int n) {
    if (n % 2 != 0) return Failure{.what = "number", .path = "", .reason = "odd"};
    return n / 2;
}

Expected<void> Check(bool good) {
    // The member what is left out here and keeps its default, which the last test expects to be
    // empty.
    if (!good) return Failure{.path = "/tmp/x", .reason = "No space left on device"};
    return {};
}

TEST(Expected, HoldsTheValueOrTheWholeFailure) {
    const Expected<int> half = Half(8);
    ASSERT_TRUE(half.ok());
    EXPECT_TRUE(static_cast<bool>(half));
    EXPECT_EQ(*half, 4);

    const Expected<int> odd = Half(3);
    ASSERT_FALSE(odd.ok());
    EXPECT_FALSE(static_cast<bool>(odd));
    EXPECT_EQ(odd.failure().what, "number");
    EXPECT_EQ(odd.failure().reason, "odd");
    // Asking for the side that is not held throws, so a caller has to look at ok() first.
    EXPECT_THROW((void)odd.value(), std::bad_variant_access);
    EXPECT_THROW((void)half.failure(), std::bad_variant_access);
}

TEST(Expected, HandsOnMoveOnlyValuesAndFailures) {
    Expected<std::unique_ptr<std::string>> made = std::make_unique<std::string>("page");
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(**made, "page");
    // A unique_ptr cannot be copied, so the record is turned into an rvalue to let its pointer
    // move out.
    std::unique_ptr<std::string> taken = std::move(made).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, "page");

    // A string value and a failure stay apart, whatever the string says.
    const Expected<std::string> text = std::string("reason");
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text->size(), 6u);

    Expected<std::string> refused = Failure{.path = "a.pdf", .reason = "not a PDF file"};
    const Failure failure = std::move(refused).failure();
    EXPECT_EQ(failure.path, "a.pdf");
    EXPECT_EQ(failure.reason, "not a PDF file");
}

TEST(Expected, VoidFormIsSuccessUnlessGivenAFailure) {
    const Expected<void> fine = Check(true);
    EXPECT_TRUE(fine.ok());
    const Expected<void> full = Check(false);
    ASSERT_FALSE(full.ok());
    EXPECT_EQ(full.failure().path, "/tmp/x");
    EXPECT_EQ(full.failure().reason, "No space left on device");
    EXPECT_TRUE(full.failure().what.empty());
}

}  // namespace

}  // namespace vexo
