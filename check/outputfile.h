#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Where a report goes: standard output, or a file it creates. A failed write is kept, not
// thrown, and the first one is what Close reports.
class OutputFile {
public:
    // Standard output or another stream the caller owns; Close flushes it and leaves it open.
    OutputFile(std::FILE *stream, std::string name);
    // A file created or emptied for writing.
    explicit OutputFile(const std::string &path);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    void Write(std::string_view text);
    // Empty when everything reached the file; otherwise "report.html: no space left on device".
    std::string Close();
    // Why the file could not be created, or empty.
    const std::string &OpenError() const { return m_openError; }
    std::FILE *Stream() const { return m_stream; }

private:
    void fail(int error);

    std::FILE *m_stream;
    std::string m_name;
    bool m_owned;
    std::string m_openError;
    std::string m_error;
};
