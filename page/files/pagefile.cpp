/*
 * Reads a whole file or standard input into memory, giving either the full text or a problem with
 * no text, never a part. The reader by path opens first and then checks and reads that same
 * descriptor, so a file swapped in at the path meanwhile makes no difference. FileProblemText
 * turns a result into words, with SystemErrorText for those that carry an errno.
 */
#include "files/pagefile.h"

#include "syntax/pagetext.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns the descriptor, so that each early return closes it.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor)
        : m_descriptor(descriptor)
    {}
    ~FileDescriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    // A copy would close the same number twice, and by then another thread may have been given it.
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

} // namespace

std::string SystemErrorText(int error)
{
    // strerror_r, as pages are read on several threads at once.
    char buffer[256];
    // The GNU strerror_r returns a pointer that need not be buffer, so the text is taken from what
    // it returns.
    std::string text = ::strerror_r(error, buffer, sizeof buffer);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string FileProblemText(const PageFile &file)
{
    switch (file.problem) {
    case FileProblem::None:
        return {};
    case FileProblem::TooLarge:
        return std::string(TooLargeText);
    case FileProblem::NotRegular:
        return "not a regular file";
    case FileProblem::Missing:
    case FileProblem::System:
        return SystemErrorText(file.systemError);
    }
    return {};
}

PageFile ReadPageFile(const std::string &path)
{
    return ReadPageFile(path, LargestPage);
}

PageFile ReadPageFile(const std::string &path, std::size_t largest)
{
    // A name with a NUL in it, as "a%00.css" decodes to, names no file: open() would cut it.
    if (path.find('\0') != std::string::npos)
        return {{}, FileProblem::Missing, ENOENT};
    // Non-blocking, so that a FIFO or device given by mistake cannot hang the program.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    // errno is copied into the result before the destructors run, so closing cannot change it.
    if (file.get() < 0)
        return {{}, errno == ENOENT || errno == ENOTDIR ? FileProblem::Missing : FileProblem::System, errno};
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return {{}, FileProblem::System, errno};
    // Opening a folder read-only succeeds, so it has to be caught here.
    if (S_ISDIR(status.st_mode))
        return {{}, FileProblem::System, EISDIR};
    if (!S_ISREG(status.st_mode))
        return {{}, FileProblem::NotRegular, 0};
    // A caller can lower the limit but not raise it above LargestPage.
    largest = std::min(largest, LargestPage);
    if (static_cast<std::size_t>(status.st_size) > largest)
        return {{}, FileProblem::TooLarge, 0};

    PageFile page;
    page.text.resize(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    // A file that grows while it is read is read up to the limit and refused beyond it.
    for (;;) {
        // Growing a full buffer leaves room for the read that finds the end; a read of 0 bytes
        // would look like the end. A file of 100 bytes fills the buffer, which grows to 65636, and
        // the next read returns 0.
        if (filled == page.text.size()) {
            if (page.text.size() > largest)
                return {{}, FileProblem::TooLarge, 0};
            page.text.resize(page.text.size() + 65536);
        }
        const ssize_t count = ::read(file.get(), page.text.data() + filled, page.text.size() - filled);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return {{}, FileProblem::System, errno};
        }
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    page.text.resize(filled);
    // The last growth may reach past the limit: with a limit of 100, a file grown to 150 bytes
    // ends inside the larger buffer and is refused here.
    if (filled > largest)
        return {{}, FileProblem::TooLarge, 0};
    return page;
}

PageFile ReadStandardInput()
{
    PageFile page;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count == 0)
            return page;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return {{}, FileProblem::System, errno};
        }
        page.text.append(buffer, static_cast<std::size_t>(count));
        // Input from a pipe has no size to check beforehand, so the limit is tested after each
        // piece, and at most one piece beyond it is held.
        if (page.text.size() > LargestPage)
            return {{}, FileProblem::TooLarge, 0};
    }
}
