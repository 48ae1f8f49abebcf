#pragma once

#include "checktarget.h"
#include "pagecheck.h"

#include <cstddef>
#include <functional>
#include <vector>

// Checks pages on several threads at once. Each worker takes the next page when it is done
// with one, so only as many pages as there are workers are in memory at a time; the checks
// come back in the targets' order, on the calling thread, as soon as each and every one
// before it is done.
class CheckRunner {
public:
    struct Options {
        bool dark = false;    // pages read with the dark colour-scheme preference
        unsigned workers = 1; // at least one; never more than there are targets
    };
    using PageDone = std::function<void(const PageCheck &check)>;
    // Now and then while pages are read, and once at the end: how many of them are done.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;

    explicit CheckRunner(Options options);

    void Run(const std::vector<CheckTarget> &targets, const PageDone &pageDone, const Progress &progress);

private:
    Options m_options;
};
