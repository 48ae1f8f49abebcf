#pragma once

#include <QProxyStyle>

// The platform's style, less the work a menu bar does at start-up to draw the overflow
// arrow that the main window's one menu item never needs.
class LeanStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
