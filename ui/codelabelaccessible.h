#pragma once

class QLabel;

// A label with an accessible name speaks only the name, so a screen reader would say
// "Background code" and never the code. Labels marked as code labels keep their names
// and give the code they show as their value.
void MarkAsCodeLabel(QLabel *label);
// Safe to call more than once: the accessibility is installed once per program.
void InstallCodeLabelAccessibility();
// Tells a screen reader that the label shows another code.
void AnnounceCodeChanged(QLabel *label);
