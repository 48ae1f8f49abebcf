/*
 * Lets callers clear and fill the clipboard through an abstract interface.
 */
#pragma once

#include <string>

// The plain-text clipboard.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    virtual void ClearClipboard() = 0;
    virtual void PutClipboardText(const std::string &text) = 0;
};
