#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>

// "Checked 1200 of 10000 pages" on one line of a terminal, drawn over itself at most ten
// times a second, and erased before other output shares the terminal and at the end.
class ProgressLine {
public:
    explicit ProgressLine(std::FILE *terminal);

    void Show(std::size_t done, std::size_t total);
    void Erase();

private:
    std::FILE *m_terminal;
    bool m_shown = false;
    std::chrono::steady_clock::time_point m_drawn;
};
