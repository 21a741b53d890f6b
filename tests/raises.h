// Whether an action raises exactly the given error: its number, and which of
// the conditions with that number.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "number/lfloat.h"

template <class Action>
::testing::AssertionResult raises(Action&& action, const lf_error& expected) {
    try {
        std::forward<Action>(action)();
    } catch (const lf_exception& e) {
        if (e.error == expected) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "raised " << e.code << " (variant " << e.error.variant << ")";
    }
    return ::testing::AssertionFailure() << "raised nothing";
}
