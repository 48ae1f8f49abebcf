#pragma once

class QComboBox;

// Qt names an editable combo box after its current text on Linux, which would make the
// five name lists "Default Colours" to a screen reader. Lists marked as name lists get
// their own accessible names instead, with the text as their value.
void MarkAsNameList(QComboBox *list);
// Safe to call more than once: the accessibility is installed once per program.
void InstallNameListAccessibility();
