#pragma once

#include "pagecheck.h"

#include <cstddef>

// The exit statuses of a site check. 2 is the command line's own: one the program cannot use.
inline constexpr int AllPassStatus = 0;
inline constexpr int SomeFailStatus = 1;
inline constexpr int UnreadableStatus = 3; // before SomeFailStatus: a page not read may fail too
inline constexpr int WriteFailedStatus = 4;

// The tally of a site check.
struct CheckSummary {
    std::size_t passing = 0; // pages read whose every pair passes AA
    std::size_t failing = 0; // pages read with a pair that fails AA
    std::size_t unreadable = 0;

    void Add(const PageCheck &check);
    int ExitStatus() const;
};
