#pragma once

// Stands around the construction of the application object. When the platform cannot
// reach its display, Qt aborts with advice to reinstall the program; instead this prints
// one line that says what is wrong and ends the program with status 1. Qt's messages of
// that time are held back and passed on once the application object exists, so the
// normal start-up pays for nothing but two handler swaps.
class DisplayFailureGuard {
public:
    DisplayFailureGuard();
    ~DisplayFailureGuard() { Release(); }
    DisplayFailureGuard(const DisplayFailureGuard &) = delete;
    DisplayFailureGuard &operator=(const DisplayFailureGuard &) = delete;

    // Once the application object exists: gives the messages back to Qt's handler.
    void Release();

private:
    bool m_holding = true;
};
