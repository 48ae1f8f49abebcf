#pragma once

#include "checkreport.h"

class OutputFile;

// The report for people at a terminal: per page its name and verdict, its five colours, each
// pair's ratio and verdicts and, for a level a pair fails, the nearest colour that passes;
// then one line that sums the check up.
class PlainReport : public CheckReport {
public:
    explicit PlainReport(OutputFile &output);

    void AddPage(const PageCheck &check) override;
    void Finish(const CheckSummary &summary) override;

private:
    OutputFile &m_output;
    bool m_first = true;
};
