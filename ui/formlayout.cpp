/*
 * Holds the main window's layout as constant tables in twips, 15 to a pixel: the controls with
 * their places, colours, help topics and Tab positions, and the lines around the preview. Small
 * constexpr builders fill in what controls of one kind share, so a table row gives only what
 * differs. The checks at the end walk the finished tables while compiling and stop the build if a
 * rule is broken. The order of the rows matters, since a frame has to come before the controls
 * placed in it.
 */
#include "formlayout.h"

#include "twips.h"

namespace {

constexpr ControlColour White = FixedRgb(255, 255, 255);

// A frame lies in the client area itself and opens a container for others. Each has top 0 and
// height 2655, or 177 pixels, which leaves room for five rows 480 twips apart: the last starts at
// 2160 and its boxes end at 2535.
constexpr ControlEntry Frame(const char *name, Container opens, int left, int width, const char *caption,
                             ControlColour fore, int topic, const char *accessibleName)
{
    // The values are positional, in the order of ControlEntry's members, so a member inserted
    // among them there shifts those that follow.
    ControlEntry entry{ControlKind::Frame,
                       name,
                       Container::Client,
                       left,
                       0,
                       width,
                       2655,
                       caption,
                       PlatformColour,
                       fore,
                       topic,
                       accessibleName};
    // Says which container the frame provides, as opposed to the one it lies in.
    // FramesComeBeforeWhatTheyHold relies on it.
    entry.opens = opens;
    return entry;
}

// The buttons form one column at 480, each 1335 by 495 twips, which is 89 by 33 pixels; only the
// top differs.
constexpr ControlEntry Button(const char *name, Command command, int top, const char *caption, int topic,
                              const char *accessibleName, int tab)
{
    ControlEntry entry{
        ControlKind::Button, name,  Container::Client, 480, top, 1335, 495, caption, PlatformColour,
        PlatformColour,      topic, accessibleName,    tab};
    entry.command = command;
    return entry;
}

// The caption of an attribute's row, right-aligned against its code label.
constexpr ControlEntry RowCaption(const char *name, int left, int top, int width, const char *caption,
                                  int topic)
{
    // Left and width are chosen together so that the right edges line up at 2055: 120 + 1935 for
    // the background, 720 + 1335 for the text. That leaves 105 twips, or 7 pixels, before the code
    // label at 2160. Change one of the two and the other has to follow.
    return {ControlKind::Label,
            name,
            Container::Attributes,
            left,
            top,
            width,
            255,
            caption,
            PlatformColour,
            PlatformColour,
            topic,
            nullptr};
}

// Shares its top with the boxes and the name list of its attribute, which keeps the row level
// across the frames. The caption starts empty.
constexpr ControlEntry CodeLabel(const char *name, Attribute attribute, int top, int topic,
                                 const char *accessibleName)
{
    ControlEntry entry{ControlKind::CodeLabel, name,  Container::Attributes, 2160, top, 735, 375, "", White,
                       PlatformColour,         topic, accessibleName};
    entry.attribute = attribute;
    return entry;
}

constexpr ControlEntry Box(const char *name, Attribute attribute, Component component, int top,
                           ControlColour back, ControlColour fore, const char *accessibleName, int tab)
{
    // Indexed by component, so the order here has to be that of Component's values.
    constexpr Container Frames[] = {Container::Red, Container::Green, Container::Blue};
    // Gives 6, 7 and 8 for red, green and blue, the same topics as the frames around the boxes. It
    // holds only while the components are numbered from 0 in that order.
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

// The lists share help topic 17 with their frame. They are 315 high against the boxes' 375 but
// start at the same top.
constexpr ControlEntry NameList(const char *name, Attribute attribute, int top, ControlColour fore,
                                const char *accessibleName, int tab)
{
    ControlEntry entry{
        ControlKind::NameList, name, Container::Names, 120, top, 1815, 315, "", PlatformColour, fore, 17,
        accessibleName,        tab};
    entry.attribute = attribute;
    return entry;
}

// A preview sample: body text, or a link word in its colour and underlined.
constexpr ControlEntry Sample(const char *name, Attribute textColour, int left, int top, int width,
                              int height, const char *caption, ControlColour back, ControlColour fore,
                              int topic, const char *accessibleName)
{
    // Places are in the client area, not in a frame. In the link line neighbours overlap by one
    // pixel: the first sample ends at 2280 + 495 = 2775 and the next starts at 2760.
    ControlEntry entry{ControlKind::PreviewLabel,
                       name,
                       Container::Client,
                       left,
                       top,
                       width,
                       height,
                       caption,
                       back,
                       fore,
                       topic,
                       accessibleName};
    // The attribute whose colour the sample shows. Several samples share TEXT, so a search by
    // attribute alone also finds samples and has to look at the kind as well.
    entry.attribute = textColour;
    // The words around a link carry TEXT and stay plain.
    entry.underline = textColour != Attribute::TEXT;
    return entry;
}

} // namespace

// clang-format off
constexpr std::array<ControlEntry, 48> MainFormControls{{
    Frame("frameATT", Container::Attributes, 120, 3135, "<BODY ...> Attributes", PlatformColour, 16, "BODY attributes"),
    Frame("frameRed", Container::Red, 3360, 735, "Red", FixedRgb(255, 0, 0), 6, "Red components"),
    Frame("frameGreen", Container::Green, 4200, 735, "Green", FixedRgb(0, 128, 0), 7, "Green components"),
    Frame("frameBlue", Container::Blue, 5040, 735, "Blue", FixedRgb(0, 0, 255), 8, "Blue components"),
    Frame("Frame1", Container::Names, 5880, 2055, "Colour Names", PlatformColour, 17, "Colour names"),

    Button("cmdCopy", Command::CopyCode, 2760, "&Copy Code", 9, "Copy Code", 16),
    Button("cmdDefault", Command::ResetDefaults, 3360, "Reset &Defaults", 10, "Reset Defaults", 17),
    Button("cmdQuit", Command::Quit, 4080, "&Quit", 11, "Quit", 18),

    RowCaption("lblBGCOLOR", 120, 360, 1935, "Background (BGCOLOR) : ", 1),
    RowCaption("lblTEXT(0)", 720, 840, 1335, "Text (TEXT) : ", 2),
    RowCaption("lblLINK", 600, 1320, 1455, "Link Text (LINK) : ", 3),
    RowCaption("lblALINK", 360, 1800, 1695, "Active Link (ALINK) : ", 4),
    RowCaption("lblVLINK", 360, 2280, 1695, "Visited Link (VLINK) : ", 5),

    CodeLabel("lblBGCOLOR1", Attribute::BGCOLOR, 240, 1, "Background code"),
    CodeLabel("lblTEXT1", Attribute::TEXT, 720, 2, "Text code"),
    CodeLabel("lblLINK1", Attribute::LINK, 1200, 3, "Link code"),
    CodeLabel("lblALINK1", Attribute::ALINK, 1680, 4, "Active link code"),
    CodeLabel("lblVLINK1", Attribute::VLINK, 2160, 5, "Visited link code"),

    Box("txtBGRed", Attribute::BGCOLOR, Component::Red, 240, SystemWindow, SystemWindowText, "Background red component", 1),
    Box("txtTEXTRed", Attribute::TEXT, Component::Red, 720, SystemWindow, SystemWindowText, "Text red component", 4),
    Box("txtLINKRed", Attribute::LINK, Component::Red, 1200, SystemWindow, SystemWindowText, "Link red component", 7),
    Box("txtALINKRed", Attribute::ALINK, Component::Red, 1680, White, FixedRgb(8, 0, 0), "Active link red component", 10),
    Box("txtVLINKRed", Attribute::VLINK, Component::Red, 2160, White, SystemWindowText, "Visited link red component", 13),
    Box("txtBGGreen", Attribute::BGCOLOR, Component::Green, 240, White, SystemWindowText, "Background green component", 2),
    Box("txtTEXTGreen", Attribute::TEXT, Component::Green, 720, White, SystemWindowText, "Text green component", 5),
    Box("txtLINKGreen", Attribute::LINK, Component::Green, 1200, White, SystemWindowText, "Link green component", 8),
    Box("txtALINKGreen", Attribute::ALINK, Component::Green, 1680, White, SystemWindowText, "Active link green component", 11),
    Box("txtVLINKGreen", Attribute::VLINK, Component::Green, 2160, White, SystemWindowText, "Visited link green component", 14),
    Box("txtBGBlue", Attribute::BGCOLOR, Component::Blue, 240, White, SystemWindowText, "Background blue component", 3),
    Box("txtTEXTBlue", Attribute::TEXT, Component::Blue, 720, White, SystemWindowText, "Text blue component", 6),
    Box("txtLINKBlue", Attribute::LINK, Component::Blue, 1200, White, SystemWindowText, "Link blue component", 9),
    Box("txtALINKBlue", Attribute::ALINK, Component::Blue, 1680, White, SystemWindowText, "Active link blue component", 12),
    Box("txtVLINKBlue", Attribute::VLINK, Component::Blue, 2160, White, SystemWindowText, "Visited link blue component", 15),

    NameList("NSCOLORSCombo", Attribute::BGCOLOR, 240, FixedRgb(0, 0, 0), "Background colour name", 19),
    NameList("NSTEXTCOLORSCombo", Attribute::TEXT, 720, SystemWindowText, "Text colour name", 20),
    NameList("NSLINKCOLORSCombo", Attribute::LINK, 1200, SystemWindowText, "Link colour name", 21),
    NameList("NSALINKCOLORSCombo", Attribute::ALINK, 1680, SystemWindowText, "Active link colour name", 22),
    NameList("NSVLINKCOLORSCombo", Attribute::VLINK, 2160, SystemWindowText, "Visited link colour name", 23),

    Sample("lblExampleText", Attribute::TEXT, 2280, 2760, 3495, 495, " This is how the main text will look", SystemWindow, SystemWindowText, 12, "Sample body text"),
    Sample("lblExampleText2", Attribute::TEXT, 2280, 3240, 495, 495, " The", White, PlatformColour, 12, "Sample body text, link line, before"),
    Sample("lblExampleLink", Attribute::LINK, 2760, 3240, 975, 495, "Link Text", White, FixedRgb(0, 0, 255), 13, "Link sample"),
    Sample("lblExampleText3", Attribute::TEXT, 3720, 3240, 2055, 495, "will be this colour", White, PlatformColour, 12, "Sample body text, link line, after"),
    Sample("lblExampleText4", Attribute::TEXT, 2280, 3720, 495, 495, " The", White, PlatformColour, 12, "Sample body text, active link line, before"),
    Sample("lblExampleAlink", Attribute::ALINK, 2760, 3720, 1125, 495, "Active Link", White, FixedRgb(255, 0, 0), 14, "Active link sample"),
    Sample("lblExampleText5", Attribute::TEXT, 3885, 3720, 1890, 495, "will be this colour", White, PlatformColour, 12, "Sample body text, active link line, after"),
    Sample("lblExampleText6", Attribute::TEXT, 2280, 4200, 495, 375, " The", White, PlatformColour, 12, "Sample body text, visited link line, before"),
    Sample("lblExampleVlink", Attribute::VLINK, 2760, 4200, 1095, 375, "Visited Link", White, FixedRgb(64, 0, 64), 15, "Visited link sample"),
    Sample("lblExampleText7", Attribute::TEXT, 3840, 4200, 1935, 375, " will be this colour", White, PlatformColour, 12, "Sample body text, visited link line, after"),
}};
// clang-format on

constexpr std::array<PreviewLine, 4> PreviewLines{{
    {"Line1", 2280, 2760, 5760, 2760},
    {"Line2", 2280, 2760, 2280, 4560},
    {"Line3", 5760, 4560, 2280, 4560},
    {"Line4", 5760, 2760, 5760, 4560},
}};

namespace {

// A remainder would make edges depend on rounding. A width of 735 passes as 49 pixels, while 740
// would leave 5 twips over and fail.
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
    // The window's own size has to divide evenly too.
    return ClientWidth % TwipsPerPixel == 0 && ClientHeight % TwipsPerPixel == 0;
}

// Boxes hold 1 to 15, buttons 16 to 18 and name lists 19 to 23. A new focusable control needs a
// free number and a larger FocusableControlCount.
constexpr bool TabPositionsAreEachTakenOnce()
{
    for (int position = 1; position <= FocusableControlCount; ++position) {
        int holders = 0;
        // Adds 1 for each match, so 0 means a gap and 2 a duplicate; both fail.
        for (const ControlEntry &entry : MainFormControls)
            holders += entry.tabPosition == position;
        if (holders != 1)
            return false;
    }
    // The loop above looks only at positions within the range and would miss a 24 or a negative
    // one. Zero is allowed, for controls outside the Tab order such as frames and labels.
    for (const ControlEntry &entry : MainFormControls)
        if (entry.tabPosition < 0 || entry.tabPosition > FocusableControlCount)
            return false;
    return true;
}

// Walks the table in order, as code that creates the controls from it would, and keeps note of the
// containers that exist so far.
constexpr bool FramesComeBeforeWhatTheyHold()
{
    // Only the client area exists at the start, so Client has to be the first value of Container.
    bool opened[ContainerCount] = {true, false, false, false, false, false};
    for (const ControlEntry &entry : MainFormControls) {
        // Tested before the row's own frame is opened, so a frame cannot lie in itself.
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
        // Counted afresh for each attribute; boxes has one counter for each component.
        int codeLabels = 0, nameLists = 0, boxes[3] = {};
        for (const ControlEntry &entry : MainFormControls) {
            if (entry.attribute != attribute)
                continue;
            // The kind decides what is counted, so samples with the same attribute change nothing.
            codeLabels += entry.kind == ControlKind::CodeLabel;
            nameLists += entry.kind == ControlKind::NameList;
            if (entry.kind == ControlKind::ComponentBox)
                ++boxes[IndexOf(entry.component)];
        }
        // Exactly one of each: a row copied without changing its attribute or component fails
        // twice over, as a duplicate here and a gap there.
        if (codeLabels != 1 || nameLists != 1 || boxes[0] != 1 || boxes[1] != 1 || boxes[2] != 1)
            return false;
    }
    return true;
}

// These run on the constexpr tables above, so a wrong number in a row is a compile error and costs
// nothing at run time. The messages name the rule, not the row that breaks it.
static_assert(EveryPlaceIsWholePixels(), "the layout must fall on whole pixels at 15 twips each");
static_assert(TabPositionsAreEachTakenOnce(), "Tab positions 1 to 23 must each be held by one control");
static_assert(FramesComeBeforeWhatTheyHold(), "a frame must be made before the controls it holds");
static_assert(EachAttributeHasItsControls(),
              "each attribute needs three boxes, a code label and a name list");

} // namespace
