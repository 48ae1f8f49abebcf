#pragma once

#include <QString>

// The program's own help: one short topic per number, shown as a pop-up for the control
// that carries the number.
inline constexpr int HelpTopicCount = 17;

QString HelpTopicText(int topic);
