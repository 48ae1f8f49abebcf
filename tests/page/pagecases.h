#pragma once

#include "pagesummary.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// A page and the five colours it gives, for the tables of every part of the reader.
struct PageCase {
    const char *name;
    std::string text;
    Summary expected; // BGCOLOR, TEXT, LINK, ALINK, VLINK
};

inline void PrintTo(const PageCase &testCase, std::ostream *stream)
{
    *stream << testCase.name;
}

// Read whole, each table's rows give the five colours; the test itself is in
// pagecolourreader_test.cpp, the tables beside the part they test.
class PageColourCases : public testing::TestWithParam<PageCase> {};

// Each row's test is named by the row.
struct RowName {
    template <typename Info> std::string operator()(const Info &testCase) const
    {
        return testCase.param.name;
    }
};
inline constexpr RowName Name;

inline const std::string Transparent = "transparent";
inline const std::string Empty = "empty";

inline std::string Unread(const std::string &value)
{
    return "cannot read \"" + value + "\"";
}

inline std::string Undefined(const std::string &value)
{
    return Unread(value) + ", a variable in it is undefined, circular or too long";
}
