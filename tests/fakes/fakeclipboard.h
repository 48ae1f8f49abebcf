/*
 * Stands in for the clipboard in tests, keeping the current text and the order of the calls that
 * changed it.
 */
#pragma once

#include "clipboard.h"

#include <string>
#include <vector>

class FakeClipboard : public Clipboard {
public:
    void ClearClipboard() override
    {
        calls.push_back("Clear");
        text.clear();
    }
    void PutClipboardText(const std::string &newText) override
    {
        calls.push_back("Put");
        text = newText;
    }

    std::string text;
    std::vector<std::string> calls;
};
