/*
 * Redraws one terminal line in place; m_shown tells Erase whether there is a line to remove, and
 * m_drawn tells Show when it was last drawn.
 */
#include "progressline.h"

ProgressLine::ProgressLine(std::FILE *terminal)
    : m_terminal(terminal)
{}

void ProgressLine::Show(std::size_t done, std::size_t total)
{
    const auto now = std::chrono::steady_clock::now();
    // After an Erase the next Show draws at once.
    if (m_shown && now - m_drawn < std::chrono::milliseconds(100))
        return;
    std::fprintf(m_terminal, "\rChecked %zu of %zu pages\x1b[K", done, total);
    std::fflush(m_terminal);
    m_shown = true;
    m_drawn = now;
}

void ProgressLine::Erase()
{
    if (!m_shown)
        return;
    std::fputs("\r\x1b[K", m_terminal);
    std::fflush(m_terminal);
    m_shown = false;
}
