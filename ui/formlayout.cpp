#include "formlayout.h"

namespace {
using K = ControlKind;
constexpr ControlColour P = PlatformColour;
constexpr ControlColour White = Rgb(255, 255, 255);
} // namespace

// clang-format off
const std::array<ControlEntry, 48> MainFormControls{{
    // kind, name, container, left, top, width, height, caption, back, fore, topic, accessible name
    {K::Frame, "frameATT", nullptr, 120, 0, 3135, 2655, "<BODY ...> Attributes", P, P, 16, "BODY attributes"},
    {K::Frame, "frameRed", nullptr, 3360, 0, 735, 2655, "Red", P, Rgb(255, 0, 0), 6, "Red components"},
    {K::Frame, "frameGreen", nullptr, 4200, 0, 735, 2655, "Green", P, Rgb(0, 128, 0), 7, "Green components"},
    {K::Frame, "frameBlue", nullptr, 5040, 0, 735, 2655, "Blue", P, Rgb(0, 0, 255), 8, "Blue components"},
    {K::Frame, "Frame1", nullptr, 5880, 0, 2055, 2655, "Colour Names", P, P, 17, "Colour names"},

    {K::Button, "cmdCopy", nullptr, 480, 2760, 1335, 495, "&Copy Code", P, P, 9, "Copy Code"},
    {K::Button, "cmdDefault", nullptr, 480, 3360, 1335, 495, "Reset &Defaults", P, P, 10, "Reset Defaults"},
    {K::Button, "cmdQuit", nullptr, 480, 4080, 1335, 495, "&Quit", P, P, 11, "Quit"},

    {K::Label, "lblBGCOLOR", "frameATT", 120, 360, 1935, 255, "Background (BGCOLOR) : ", P, P, 1, nullptr},
    {K::Label, "lblTEXT(0)", "frameATT", 720, 840, 1335, 255, "Text (TEXT) : ", P, P, 2, nullptr},
    {K::Label, "lblLINK", "frameATT", 600, 1320, 1455, 255, "Link Text (LINK) : ", P, P, 3, nullptr},
    {K::Label, "lblALINK", "frameATT", 360, 1800, 1695, 255, "Active Link (ALINK) : ", P, P, 4, nullptr},
    {K::Label, "lblVLINK", "frameATT", 360, 2280, 1695, 255, "Visited Link (VLINK) : ", P, P, 5, nullptr},

    {K::CodeLabel, "lblBGCOLOR1", "frameATT", 2160, 240, 735, 375, "", White, P, 1, "Background code"},
    {K::CodeLabel, "lblTEXT1", "frameATT", 2160, 720, 735, 375, "", White, P, 2, "Text code"},
    {K::CodeLabel, "lblLINK1", "frameATT", 2160, 1200, 735, 375, "", White, P, 3, "Link code"},
    {K::CodeLabel, "lblALINK1", "frameATT", 2160, 1680, 735, 375, "", White, P, 4, "Active link code"},
    {K::CodeLabel, "lblVLINK1", "frameATT", 2160, 2160, 735, 375, "", White, P, 5, "Visited link code"},

    {K::ComponentBox, "txtBGRed", "frameRed", 120, 240, 495, 375, "", SystemWindow, SystemWindowText, 6, "Background red component"},
    {K::ComponentBox, "txtTEXTRed", "frameRed", 120, 720, 495, 375, "", SystemWindow, SystemWindowText, 6, "Text red component"},
    {K::ComponentBox, "txtLINKRed", "frameRed", 120, 1200, 495, 375, "", SystemWindow, SystemWindowText, 6, "Link red component"},
    {K::ComponentBox, "txtALINKRed", "frameRed", 120, 1680, 495, 375, "", White, Rgb(8, 0, 0), 6, "Active link red component"},
    {K::ComponentBox, "txtVLINKRed", "frameRed", 120, 2160, 495, 375, "", White, SystemWindowText, 6, "Visited link red component"},
    {K::ComponentBox, "txtBGGreen", "frameGreen", 120, 240, 495, 375, "", White, SystemWindowText, 7, "Background green component"},
    {K::ComponentBox, "txtTEXTGreen", "frameGreen", 120, 720, 495, 375, "", White, SystemWindowText, 7, "Text green component"},
    {K::ComponentBox, "txtLINKGreen", "frameGreen", 120, 1200, 495, 375, "", White, SystemWindowText, 7, "Link green component"},
    {K::ComponentBox, "txtALINKGreen", "frameGreen", 120, 1680, 495, 375, "", White, SystemWindowText, 7, "Active link green component"},
    {K::ComponentBox, "txtVLINKGreen", "frameGreen", 120, 2160, 495, 375, "", White, SystemWindowText, 7, "Visited link green component"},
    {K::ComponentBox, "txtBGBlue", "frameBlue", 120, 240, 495, 375, "", White, SystemWindowText, 8, "Background blue component"},
    {K::ComponentBox, "txtTEXTBlue", "frameBlue", 120, 720, 495, 375, "", White, SystemWindowText, 8, "Text blue component"},
    {K::ComponentBox, "txtLINKBlue", "frameBlue", 120, 1200, 495, 375, "", White, SystemWindowText, 8, "Link blue component"},
    {K::ComponentBox, "txtALINKBlue", "frameBlue", 120, 1680, 495, 375, "", White, SystemWindowText, 8, "Active link blue component"},
    {K::ComponentBox, "txtVLINKBlue", "frameBlue", 120, 2160, 495, 375, "", White, SystemWindowText, 8, "Visited link blue component"},

    {K::NameList, "NSCOLORSCombo", "Frame1", 120, 240, 1815, 315, "", P, Rgb(0, 0, 0), 17, "Background colour name"},
    {K::NameList, "NSTEXTCOLORSCombo", "Frame1", 120, 720, 1815, 315, "", P, SystemWindowText, 17, "Text colour name"},
    {K::NameList, "NSLINKCOLORSCombo", "Frame1", 120, 1200, 1815, 315, "", P, SystemWindowText, 17, "Link colour name"},
    {K::NameList, "NSALINKCOLORSCombo", "Frame1", 120, 1680, 1815, 315, "", P, SystemWindowText, 17, "Active link colour name"},
    {K::NameList, "NSVLINKCOLORSCombo", "Frame1", 120, 2160, 1815, 315, "", P, SystemWindowText, 17, "Visited link colour name"},

    {K::PreviewLabel, "lblExampleText", nullptr, 2280, 2760, 3495, 495, " This is how the main text will look", SystemWindow, SystemWindowText, 12, "Sample body text"},
    {K::PreviewLabel, "lblExampleText2", nullptr, 2280, 3240, 495, 495, " The", White, P, 12, "Sample body text, link line, before"},
    {K::PreviewLabel, "lblExampleLink", nullptr, 2760, 3240, 975, 495, "Link Text", White, Rgb(0, 0, 255), 13, "Link sample"},
    {K::PreviewLabel, "lblExampleText3", nullptr, 3720, 3240, 2055, 495, "will be this colour", White, P, 12, "Sample body text, link line, after"},
    {K::PreviewLabel, "lblExampleText4", nullptr, 2280, 3720, 495, 495, " The", White, P, 12, "Sample body text, active link line, before"},
    {K::PreviewLabel, "lblExampleAlink", nullptr, 2760, 3720, 1125, 495, "Active Link", White, Rgb(255, 0, 0), 14, "Active link sample"},
    {K::PreviewLabel, "lblExampleText5", nullptr, 3885, 3720, 1890, 495, "will be this colour", White, P, 12, "Sample body text, active link line, after"},
    {K::PreviewLabel, "lblExampleText6", nullptr, 2280, 4200, 495, 375, " The", White, P, 12, "Sample body text, visited link line, before"},
    {K::PreviewLabel, "lblExampleVlink", nullptr, 2760, 4200, 1095, 375, "Visited Link", White, Rgb(64, 0, 64), 15, "Visited link sample"},
    {K::PreviewLabel, "lblExampleText7", nullptr, 3840, 4200, 1935, 375, " will be this colour", White, P, 12, "Sample body text, visited link line, after"},
}};
// clang-format on

const std::array<const char *, 23> TabOrder{
    "txtBGRed",          "txtBGGreen",         "txtBGBlue",         "txtTEXTRed",    "txtTEXTGreen",
    "txtTEXTBlue",       "txtLINKRed",         "txtLINKGreen",      "txtLINKBlue",   "txtALINKRed",
    "txtALINKGreen",     "txtALINKBlue",       "txtVLINKRed",       "txtVLINKGreen", "txtVLINKBlue",
    "cmdCopy",           "cmdDefault",         "cmdQuit",           "NSCOLORSCombo", "NSTEXTCOLORSCombo",
    "NSLINKCOLORSCombo", "NSALINKCOLORSCombo", "NSVLINKCOLORSCombo"};

const std::array<AttributeControls, 5> ControlsOfAttribute{{
    {{"txtBGRed", "txtBGGreen", "txtBGBlue"}, "lblBGCOLOR1", "NSCOLORSCombo"},
    {{"txtTEXTRed", "txtTEXTGreen", "txtTEXTBlue"}, "lblTEXT1", "NSTEXTCOLORSCombo"},
    {{"txtLINKRed", "txtLINKGreen", "txtLINKBlue"}, "lblLINK1", "NSLINKCOLORSCombo"},
    {{"txtALINKRed", "txtALINKGreen", "txtALINKBlue"}, "lblALINK1", "NSALINKCOLORSCombo"},
    {{"txtVLINKRed", "txtVLINKGreen", "txtVLINKBlue"}, "lblVLINK1", "NSVLINKCOLORSCombo"},
}};

const std::array<PreviewLine, 4> PreviewLines{{
    {"Line1", 2280, 2760, 5760, 2760},
    {"Line2", 2280, 2760, 2280, 4560},
    {"Line3", 5760, 4560, 2280, 4560},
    {"Line4", 5760, 2760, 5760, 4560},
}};

const std::array<PreviewWrites, 5> PreviewColourWrites{{
    {{"lblExampleText", "lblExampleText2", "lblExampleText3", "lblExampleText4", "lblExampleText5",
      "lblExampleText6", "lblExampleText7", "lblExampleLink", "lblExampleAlink", "lblExampleVlink"},
     10,
     true},
    {{"lblExampleText", "lblExampleText2", "lblExampleText3", "lblExampleText4", "lblExampleText5",
      "lblExampleText6", "lblExampleText7"},
     7,
     false},
    {{"lblExampleLink"}, 1, false},
    {{"lblExampleAlink"}, 1, false},
    {{"lblExampleVlink"}, 1, false},
}};
