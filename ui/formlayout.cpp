#include "formlayout.h"

#include "twips.h"

namespace {

using A = Attribute;
using C = Component;
using In = Container;
constexpr ControlColour P = PlatformColour;
constexpr ControlColour White = FixedRgb(255, 255, 255);

constexpr ControlEntry Frame(const char *name, Container opens, int left, int width, const char *caption,
                             ControlColour fore, int topic, const char *accessibleName)
{
    ControlEntry entry{ControlKind::Frame, name, In::Client, left, 0, width, 2655, caption, P, fore, topic,
                       accessibleName};
    entry.opens = opens;
    return entry;
}

constexpr ControlEntry Button(const char *name, Command command, int top, const char *caption, int topic,
                              const char *accessibleName, int tab)
{
    ControlEntry entry{ControlKind::Button, name, In::Client, 480, top, 1335, 495, caption, P, P, topic,
                       accessibleName,      tab};
    entry.command = command;
    return entry;
}

// The caption of an attribute's row, right-aligned against its code label.
constexpr ControlEntry RowCaption(const char *name, int left, int top, int width, const char *caption,
                                  int topic)
{
    return {ControlKind::Label, name, In::Attributes, left, top, width, 255, caption, P, P, topic, nullptr};
}

constexpr ControlEntry CodeLabel(const char *name, Attribute attribute, int top, int topic,
                                 const char *accessibleName)
{
    ControlEntry entry{ControlKind::CodeLabel, name, In::Attributes, 2160, top, 735, 375, "", White, P, topic,
                       accessibleName};
    entry.attribute = attribute;
    return entry;
}

constexpr ControlEntry Box(const char *name, Attribute attribute, Component component, int top,
                           ControlColour back, ControlColour fore, const char *accessibleName, int tab)
{
    constexpr Container Frames[] = {In::Red, In::Green, In::Blue};
    const int topic = 6 + static_cast<int>(component);
    ControlEntry entry{ControlKind::ComponentBox,
                       name,
                       Frames[IndexOf(component)],
                       120,
                       top,
                       495,
                       375,
                       "",
                       back,
                       fore,
                       topic,
                       accessibleName,
                       tab};
    entry.attribute = attribute;
    entry.component = component;
    return entry;
}

constexpr ControlEntry NameList(const char *name, Attribute attribute, int top, ControlColour fore,
                                const char *accessibleName, int tab)
{
    ControlEntry entry{ControlKind::NameList, name, In::Names, 120, top, 1815, 315, "", P, fore, 17,
                       accessibleName,        tab};
    entry.attribute = attribute;
    return entry;
}

// A preview sample: body text, or a link word in its colour and underlined.
constexpr ControlEntry Sample(const char *name, Attribute textColour, int left, int top, int width,
                              int height, const char *caption, ControlColour back, ControlColour fore,
                              int topic, const char *accessibleName)
{
    ControlEntry entry{ControlKind::PreviewLabel,
                       name,
                       In::Client,
                       left,
                       top,
                       width,
                       height,
                       caption,
                       back,
                       fore,
                       topic,
                       accessibleName};
    entry.attribute = textColour;
    entry.underline = textColour != A::TEXT;
    return entry;
}

} // namespace

// clang-format off
constexpr std::array<ControlEntry, 48> MainFormControls{{
    Frame("frameATT", In::Attributes, 120, 3135, "<BODY ...> Attributes", P, 16, "BODY attributes"),
    Frame("frameRed", In::Red, 3360, 735, "Red", FixedRgb(255, 0, 0), 6, "Red components"),
    Frame("frameGreen", In::Green, 4200, 735, "Green", FixedRgb(0, 128, 0), 7, "Green components"),
    Frame("frameBlue", In::Blue, 5040, 735, "Blue", FixedRgb(0, 0, 255), 8, "Blue components"),
    Frame("Frame1", In::Names, 5880, 2055, "Colour Names", P, 17, "Colour names"),

    Button("cmdCopy", Command::CopyCode, 2760, "&Copy Code", 9, "Copy Code", 16),
    Button("cmdDefault", Command::ResetDefaults, 3360, "Reset &Defaults", 10, "Reset Defaults", 17),
    Button("cmdQuit", Command::Quit, 4080, "&Quit", 11, "Quit", 18),

    RowCaption("lblBGCOLOR", 120, 360, 1935, "Background (BGCOLOR) : ", 1),
    RowCaption("lblTEXT(0)", 720, 840, 1335, "Text (TEXT) : ", 2),
    RowCaption("lblLINK", 600, 1320, 1455, "Link Text (LINK) : ", 3),
    RowCaption("lblALINK", 360, 1800, 1695, "Active Link (ALINK) : ", 4),
    RowCaption("lblVLINK", 360, 2280, 1695, "Visited Link (VLINK) : ", 5),

    CodeLabel("lblBGCOLOR1", A::BGCOLOR, 240, 1, "Background code"),
    CodeLabel("lblTEXT1", A::TEXT, 720, 2, "Text code"),
    CodeLabel("lblLINK1", A::LINK, 1200, 3, "Link code"),
    CodeLabel("lblALINK1", A::ALINK, 1680, 4, "Active link code"),
    CodeLabel("lblVLINK1", A::VLINK, 2160, 5, "Visited link code"),

    Box("txtBGRed", A::BGCOLOR, C::Red, 240, SystemWindow, SystemWindowText, "Background red component", 1),
    Box("txtTEXTRed", A::TEXT, C::Red, 720, SystemWindow, SystemWindowText, "Text red component", 4),
    Box("txtLINKRed", A::LINK, C::Red, 1200, SystemWindow, SystemWindowText, "Link red component", 7),
    Box("txtALINKRed", A::ALINK, C::Red, 1680, White, FixedRgb(8, 0, 0), "Active link red component", 10),
    Box("txtVLINKRed", A::VLINK, C::Red, 2160, White, SystemWindowText, "Visited link red component", 13),
    Box("txtBGGreen", A::BGCOLOR, C::Green, 240, White, SystemWindowText, "Background green component", 2),
    Box("txtTEXTGreen", A::TEXT, C::Green, 720, White, SystemWindowText, "Text green component", 5),
    Box("txtLINKGreen", A::LINK, C::Green, 1200, White, SystemWindowText, "Link green component", 8),
    Box("txtALINKGreen", A::ALINK, C::Green, 1680, White, SystemWindowText, "Active link green component", 11),
    Box("txtVLINKGreen", A::VLINK, C::Green, 2160, White, SystemWindowText, "Visited link green component", 14),
    Box("txtBGBlue", A::BGCOLOR, C::Blue, 240, White, SystemWindowText, "Background blue component", 3),
    Box("txtTEXTBlue", A::TEXT, C::Blue, 720, White, SystemWindowText, "Text blue component", 6),
    Box("txtLINKBlue", A::LINK, C::Blue, 1200, White, SystemWindowText, "Link blue component", 9),
    Box("txtALINKBlue", A::ALINK, C::Blue, 1680, White, SystemWindowText, "Active link blue component", 12),
    Box("txtVLINKBlue", A::VLINK, C::Blue, 2160, White, SystemWindowText, "Visited link blue component", 15),

    NameList("NSCOLORSCombo", A::BGCOLOR, 240, FixedRgb(0, 0, 0), "Background colour name", 19),
    NameList("NSTEXTCOLORSCombo", A::TEXT, 720, SystemWindowText, "Text colour name", 20),
    NameList("NSLINKCOLORSCombo", A::LINK, 1200, SystemWindowText, "Link colour name", 21),
    NameList("NSALINKCOLORSCombo", A::ALINK, 1680, SystemWindowText, "Active link colour name", 22),
    NameList("NSVLINKCOLORSCombo", A::VLINK, 2160, SystemWindowText, "Visited link colour name", 23),

    Sample("lblExampleText", A::TEXT, 2280, 2760, 3495, 495, " This is how the main text will look", SystemWindow, SystemWindowText, 12, "Sample body text"),
    Sample("lblExampleText2", A::TEXT, 2280, 3240, 495, 495, " The", White, P, 12, "Sample body text, link line, before"),
    Sample("lblExampleLink", A::LINK, 2760, 3240, 975, 495, "Link Text", White, FixedRgb(0, 0, 255), 13, "Link sample"),
    Sample("lblExampleText3", A::TEXT, 3720, 3240, 2055, 495, "will be this colour", White, P, 12, "Sample body text, link line, after"),
    Sample("lblExampleText4", A::TEXT, 2280, 3720, 495, 495, " The", White, P, 12, "Sample body text, active link line, before"),
    Sample("lblExampleAlink", A::ALINK, 2760, 3720, 1125, 495, "Active Link", White, FixedRgb(255, 0, 0), 14, "Active link sample"),
    Sample("lblExampleText5", A::TEXT, 3885, 3720, 1890, 495, "will be this colour", White, P, 12, "Sample body text, active link line, after"),
    Sample("lblExampleText6", A::TEXT, 2280, 4200, 495, 375, " The", White, P, 12, "Sample body text, visited link line, before"),
    Sample("lblExampleVlink", A::VLINK, 2760, 4200, 1095, 375, "Visited Link", White, FixedRgb(64, 0, 64), 15, "Visited link sample"),
    Sample("lblExampleText7", A::TEXT, 3840, 4200, 1935, 375, " will be this colour", White, P, 12, "Sample body text, visited link line, after"),
}};
// clang-format on

constexpr std::array<PreviewLine, 4> PreviewLines{{
    {"Line1", 2280, 2760, 5760, 2760},
    {"Line2", 2280, 2760, 2280, 4560},
    {"Line3", 5760, 4560, 2280, 4560},
    {"Line4", 5760, 2760, 5760, 4560},
}};

namespace {

constexpr bool EveryPlaceIsWholePixels()
{
    for (const ControlEntry &entry : MainFormControls)
        for (int twips : {entry.left, entry.top, entry.width, entry.height})
            if (twips % TwipsPerPixel != 0)
                return false;
    for (const PreviewLine &line : PreviewLines)
        for (int twips : {line.x1, line.y1, line.x2, line.y2})
            if (twips % TwipsPerPixel != 0)
                return false;
    return ClientWidth % TwipsPerPixel == 0 && ClientHeight % TwipsPerPixel == 0;
}

constexpr bool TabPositionsAreEachTakenOnce()
{
    for (int position = 1; position <= FocusableControlCount; ++position) {
        int holders = 0;
        for (const ControlEntry &entry : MainFormControls)
            holders += entry.tabPosition == position;
        if (holders != 1)
            return false;
    }
    for (const ControlEntry &entry : MainFormControls)
        if (entry.tabPosition < 0 || entry.tabPosition > FocusableControlCount)
            return false;
    return true;
}

constexpr bool FramesComeBeforeWhatTheyHold()
{
    bool opened[ContainerCount] = {true, false, false, false, false, false};
    for (const ControlEntry &entry : MainFormControls) {
        if (!opened[static_cast<std::size_t>(entry.container)])
            return false;
        if (entry.kind == ControlKind::Frame)
            opened[static_cast<std::size_t>(entry.opens)] = true;
    }
    return true;
}

// Every box, code label and name list once per attribute (and component).
constexpr bool EachAttributeHasItsControls()
{
    for (Attribute attribute : AllAttributes) {
        int codeLabels = 0, nameLists = 0, boxes[3] = {};
        for (const ControlEntry &entry : MainFormControls) {
            if (entry.attribute != attribute)
                continue;
            codeLabels += entry.kind == ControlKind::CodeLabel;
            nameLists += entry.kind == ControlKind::NameList;
            if (entry.kind == ControlKind::ComponentBox)
                ++boxes[IndexOf(entry.component)];
        }
        if (codeLabels != 1 || nameLists != 1 || boxes[0] != 1 || boxes[1] != 1 || boxes[2] != 1)
            return false;
    }
    return true;
}

static_assert(EveryPlaceIsWholePixels(), "the layout must fall on whole pixels at 15 twips each");
static_assert(TabPositionsAreEachTakenOnce(), "Tab positions 1 to 23 must each be held by one control");
static_assert(FramesComeBeforeWhatTheyHold(), "a frame must be made before the controls it holds");
static_assert(EachAttributeHasItsControls(),
              "each attribute needs three boxes, a code label and a name list");

} // namespace
