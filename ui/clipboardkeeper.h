#pragma once

#include <cstdint>
#include <string>

// Keeps a tag this program copied on the X11 clipboard after the program ends, where no
// clipboard manager runs to take it over: colourforge-keeper, a small process of its own,
// serves the text until another program copies. Two steps, because Qt hands the clipboard
// to a manager only while the application object is destroyed.
class ClipboardKeeper {
public:
    // After the event loop, while the application object still exists: notes the text if
    // this program owns the clipboard with it and no clipboard manager will take it.
    static ClipboardKeeper AtQuit();

    // After the application object is gone: starts the keeper if there is a text to keep.
    // The program does not wait for it.
    void Start() const;

private:
    std::string m_text;
    std::string m_program;
    std::uint32_t m_owner = 0;
};
