#pragma once

#include "checkreport.h"

#include <string>
#include <vector>

class OutputFile;

// The report for people to look at: one self-contained page, with no scripts and nothing
// fetched, light or dark as the reader's desktop is, from a phone's width up. Per page a
// sample of its body text and links in its own colours, swatches of its five colours, each
// pair's ratio with its verdicts in words and marks, not in colour alone, and the nearest
// colours that pass; the name links to the page, relative to the report where it can be.
// The summary comes first, so the pages are kept until the end.
class HtmlReport : public CheckReport {
public:
    HtmlReport(OutputFile &output, const std::string &reportPath, bool dark);

    void AddPage(const PageCheck &check) override;
    void Finish(const CheckSummary &summary) override;

private:
    OutputFile &m_output;
    std::string m_reportFolder; // absolute
    bool m_dark;
    std::vector<PageCheck> m_pages;
};
