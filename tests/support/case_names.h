#pragma once
// Names for the cases of parameterised suites, so that every test has a
// stable, readable and unique name (never a dump of the parameter's bytes):
// a case's own `name` when it has one, otherwise its position followed by
// the start of its input `text`.
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace TD::test {

// Letters and digits kept, every other run of characters one '_', at most
// 48 characters; "empty" for a text with neither.
inline std::string identifier(std::string_view text)
{
    std::string name;
    for (char c : text) {
        if (name.size() >= 48)
            break;
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? "empty" : name;
}

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        const std::string index = std::to_string(info.index);
        if constexpr (requires { std::string_view(info.param.name); })
            return identifier(info.param.name);
        else if constexpr (requires { std::string_view(info.param.text); })
            return index + "_" + identifier(info.param.text);
        else if constexpr (requires { std::string_view(info.param); })
            return identifier(info.param);
        else
            return "Case" + index;
    }
};

} // namespace TD::test
