/*
 * Gives the form fixed screen and window sizes and records each position it sets as text, in
 * order, so a test can compare both the values and their sequence.
 */
#pragma once

#include "windowplacement.h"

#include <string>
#include <vector>

class FakePlacement : public WindowPlacement {
public:
    FakePlacement(double screenWidth, double screenHeight, double windowWidth, double windowHeight)
        : m_screenWidth(screenWidth)
        , m_screenHeight(screenHeight)
        , m_windowWidth(windowWidth)
        , m_windowHeight(windowHeight)
    {}

    double ScreenWidth() const override { return m_screenWidth; }
    double ScreenHeight() const override { return m_screenHeight; }
    double WindowWidth() const override { return m_windowWidth; }
    double WindowHeight() const override { return m_windowHeight; }
    void SetTop(double top) override { writes.push_back("top=" + Format(top)); }
    void SetLeft(double left) override { writes.push_back("left=" + Format(left)); }

    std::vector<std::string> writes;

private:
    static std::string Format(double value)
    {
        /* std::to_string writes six decimals, so the trailing zeros go first and then a bare
           point: 799.5 passes through "799.500000", and 900 through "900." to "900". */
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    }

    double m_screenWidth, m_screenHeight, m_windowWidth, m_windowHeight;
};
