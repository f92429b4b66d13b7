#pragma once
// Names for parameterised cases: the case's own words in camel case, as
// GoogleTest wants them ("a plain file, saved by root" -> APlainFileSavedByRoot).

#include <gtest/gtest.h>

#include <cctype>
#include <string>

inline std::string caseName(const std::string& words) {
    std::string name;
    bool wordStart = true;
    for (char c : words) {
        unsigned char u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(u)) : c;
        wordStart = false;
    }
    return name;
}

// For INSTANTIATE_TEST_SUITE_P: a parameter named by its field name.
struct ByCaseName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return caseName(info.param.name);
    }
};
