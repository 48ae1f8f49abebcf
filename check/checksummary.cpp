/*
 * Counts each page under one heading, testing for an error before any verdict, and derives the
 * exit status.
 */
#include "checksummary.h"

void CheckSummary::Add(const PageCheck &check)
{
    if (!check.error.empty())
        ++unreadable;
    else if (check.Passes(ReadableLevel::AA))
        ++passing;
    else
        ++failing;
}

int CheckSummary::ExitStatus() const
{
    if (unreadable > 0)
        return UnreadableStatus;
    return failing > 0 ? SomeFailStatus : AllPassStatus;
}
