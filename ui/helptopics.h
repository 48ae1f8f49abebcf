#pragma once

#include <QString>

// The program's own help: one short topic per number, shown as a pop-up for the control
// that carries the number.
inline constexpr int HelpTopicCount = 17;

QString HelpTopicTitle(int topic);
// Plain text, as an accessible description.
QString HelpTopicText(int topic);
// Rich text for the What's This pop-up.
QString HelpTopicPopup(int topic);
