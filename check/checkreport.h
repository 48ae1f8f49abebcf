#pragma once

#include "checksummary.h"
#include "pagecheck.h"

// One form the results of a site check are written in. Pages come in the order they are
// listed; the summary comes last.
class CheckReport {
public:
    virtual ~CheckReport() = default;
    virtual void AddPage(const PageCheck &check) = 0;
    virtual void Finish(const CheckSummary &summary) = 0;
};
