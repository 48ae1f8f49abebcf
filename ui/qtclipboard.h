#pragma once

#include "clipboard.h"

// The system clipboard, plain text.
class QtClipboard : public Clipboard {
public:
    void ClearClipboard() override;
    void PutClipboardText(const std::string &text) override;
};
