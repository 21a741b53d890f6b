// Whether an action raises exactly the given error, number and message.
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
        if (e.code == expected.code && std::string(e.what()) == expected.message)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "raised " << e.code << " \"" << e.what() << '"';
    }
    return ::testing::AssertionFailure() << "raised nothing";
}
