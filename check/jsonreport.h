#pragma once

#include "checkreport.h"

class OutputFile;

// The report for programs: a JSON array with one object per page, written as the pages come.
//   {"file": "site/a.html",
//    "colours": {"BGCOLOR": "#FFFFFF", "TEXT": "#777777", "LINK": …, "ALINK": …, "VLINK": …},
//    "checks": [{"pair": "TEXT/BGCOLOR", "ratio": 4.48, "AA": false, "AAA": false,
//                "suggestions": {"AA": "#767676", "AAA": "#595959"}}, …]}
// or {"file": …, "error": "no such file or directory"}. A ratio is cut to two decimals as
// everywhere; a suggestion with which no colour passes is null.
class JsonReport : public CheckReport {
public:
    explicit JsonReport(OutputFile &output);

    void AddPage(const PageCheck &check) override;
    void Finish(const CheckSummary &summary) override;

private:
    OutputFile &m_output;
    bool m_first = true;
};
