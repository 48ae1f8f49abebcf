#pragma once

#include "clipboard.h"

#include <QObject>

// The system clipboard, plain text. A clear followed by new text is one replacement, so
// that each copy changes the selection's owner once: two changes in a row bring down some
// X servers (XWayland under weston). A clear that no text follows takes effect once the
// event loop runs again.
class QtClipboard : public Clipboard {
public:
    void ClearClipboard() override;
    void PutClipboardText(const std::string &text) override;

private:
    QObject m_context;
    bool m_clearPending = false;
};
