// Tables of cases: each row prints as its text (through a PrintTo beside the row's struct) in
// the test's listing and in failure messages, and TCaseName names the case after that text.
#pragma once

#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace kavix {

// A case name as gtest takes it: runs of characters other than letters and digits become one
// '_', none at either end ("nibbles above 9" -> "nibbles_above_9").
inline std::string CaseNameOf(const std::string& text) {
    std::string name;
    bool gap = false;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            if (gap && !name.empty()) {
                name += '_';
            }
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

// INSTANTIATE_TEST_SUITE_P(..., TCaseName()): each case named after the row as it prints.
struct TCaseName {
    template <typename TParam>
    std::string operator()(const ::testing::TestParamInfo<TParam>& info) const {
        return CaseNameOf(::testing::PrintToString(info.param));
    }
};

} // namespace kavix
