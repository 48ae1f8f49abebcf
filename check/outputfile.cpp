/*
 * Wraps a C stream so that reports can write without checking: after a first failure Write does
 * nothing more, and Close returns the message.
 */
#include "outputfile.h"

#include "files/pagefile.h"

#include <cerrno>

OutputFile::OutputFile(std::FILE *stream, std::string name)
    : m_stream(stream)
    , m_name(std::move(name))
    , m_owned(false)
{}

// The "e" keeps the descriptor from programs started with exec.
OutputFile::OutputFile(const std::string &path)
    : m_stream(std::fopen(path.c_str(), "we"))
    , m_name(path)
    , m_owned(true)
{
    if (!m_stream)
        m_openError = path + ": " + SystemErrorText(errno);
}

OutputFile::~OutputFile()
{
    if (m_owned && m_stream)
        std::fclose(m_stream);
}

void OutputFile::Write(std::string_view text)
{
    if (m_stream && m_error.empty() && std::fwrite(text.data(), 1, text.size(), m_stream) != text.size())
        fail(errno);
}

std::string OutputFile::Close()
{
    if (!m_stream)
        return m_openError;
    // stdio buffers what is written, so a full disk may show only here or at fclose.
    if (std::fflush(m_stream) != 0)
        fail(errno);
    if (m_owned) {
        if (std::fclose(m_stream) != 0)
            fail(errno);
        // Keeps the destructor from closing it again.
        m_stream = nullptr;
    }
    return m_error;
}

void OutputFile::fail(int error)
{
    if (m_error.empty())
        m_error = m_name + ": " + SystemErrorText(error);
}
