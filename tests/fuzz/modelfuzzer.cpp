// Drives the model as a user could, with arbitrary input, and checks after every step
// that box texts, pairs, codes, colour values and the tag still agree.
#include "bodytag.h"
#include "colourmodel.h"
#include "fakeclipboard.h"
#include "fakeplacement.h"
#include "mainform.h"
#include "recordingview.h"
#include "textconversions.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Hands out the fuzz bytes one after another as decisions and texts. It does not own the data,
// which must outlive it.
class Input {
public:
    Input(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {}
    bool empty() const { return m_position >= m_size; }
    // Past the end it gives 0 instead of reading on, so a step begun with the last byte can still
    // be completed.
    std::uint8_t byte() { return empty() ? 0 : m_data[m_position++]; }
    // May return fewer characters than asked for when the input runs out.
    std::string text(std::size_t length)
    {
        std::string result;
        while (result.size() < length && !empty())
            result += static_cast<char>(byte());
        return result;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

// Aborts so that the fuzzer records the current input as a crash and keeps it.
void Fail(const char *what, const std::string &detail)
{
    std::fprintf(stderr, "invariant broken: %s: %s\n", what, detail.c_str());
    std::abort();
}

bool IsUpperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Walks the tag from left to right: each fixed piece must stand exactly at the current position
// and be followed by six upper-case hexadecimal digits. What remains after the last code must be
// just the closing quote and bracket.
void CheckTag(const std::string &tag)
{
    static const char *const Pieces[] = {"<BODY BGCOLOR=\"#", "\" TEXT=\"#", "\" LINK=\"#", "\" ALINK=\"#",
                                         "\" VLINK=\"#"};
    std::size_t position = 0;
    for (const char *piece : Pieces) {
        const std::string expected = piece;
        if (tag.compare(position, expected.size(), expected) != 0)
            Fail("tag", tag);
        position += expected.size();
        for (int digit = 0; digit < 6; ++digit, ++position)
            if (position >= tag.size() || !IsUpperHex(tag[position]))
                Fail("tag", tag);
    }
    if (tag.substr(position) != "\">")
        Fail("tag", tag);
}

// Takes the box texts as the starting point and recomputes pair, code and colour value from them,
// so a form that updates one but not the others is caught.
void CheckInvariants(const ColourModel &model, RecordingView &view)
{
    for (Attribute attribute : AllAttributes) {
        const std::string &code = model.HexCode(attribute);
        if (code.size() != 6 || view.code(attribute) != code)
            Fail("code", code + " / " + view.code(attribute));
        std::int32_t colour = 0;
        // The first component takes the lowest byte of the number: 255, 215 and 0 give 255 + 215 *
        // 256 + 0 * 65536 = 55295.
        std::int32_t weight = 1;
        for (Component component : AllComponents) {
            const std::string &box = view.box(attribute, component);
            // Has to come before the conversion below, which is meant for digits only.
            if (!IsDigitText(box))
                Fail("box", box);
            const int value = ComponentValue(box);
            if (value > 255)
                Fail("box above 255", box);
            // Small values come out as one digit, so 10 gives A and needs the leading zero to
            // match the pair 0A.
            std::string pair = HexadecimalWriting(static_cast<std::uint32_t>(value));
            if (pair.size() < 2)
                pair.insert(pair.begin(), '0');
            // The pairs stand at offsets 0, 2 and 4 of the code.
            if (code.compare(2 * IndexOf(component), 2, pair) != 0)
                Fail("pair", code + " vs box " + box);
            colour += weight * value;
            weight *= 256;
        }
        if (model.ColourValue(attribute) != colour || view.colour(attribute) != colour)
            Fail("colour", std::to_string(model.ColourValue(attribute)) + " vs " + std::to_string(colour));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The lists are filled once per process, as in the window; everything else starts
    // afresh from the start-up state on every input.
    static FakeClipboard clipboard;
    static FakePlacement placement(9600, 7200, 8055, 5400);
    // A short-lived form fills the lists once. The view then stays for the life of the process,
    // while each input gets a form of its own.
    static RecordingView view = [] {
        RecordingView filled;
        filled.logging = false;
        MainForm(filled, clipboard, placement).Load();
        return filled;
    }();
    MainForm form(view, clipboard, placement);
    // The view still shows what the previous input left in it, so it has to be reset before the
    // first check, or a result would depend on the inputs run earlier.
    form.ClickResetDefaults();
    CheckInvariants(form.Model(), view);

    Input input(data, size);
    while (!input.empty()) {
        // One byte picks the attribute and the next the action. Each pass uses up at least one
        // byte, so the loop ends.
        const Attribute attribute = AllAttributes[input.byte() % 5];
        switch (input.byte() % 6) {
        case 0: {
            const Component component = AllComponents[input.byte() % 3];
            view.Type(attribute, component, input.text(input.byte() % 32));
            form.LeaveComponentBox(attribute, component);
            break;
        }
        case 1: {
            // Mostly indices in and around the table, sometimes anything at all.
            const std::int16_t raw = static_cast<std::int16_t>(input.byte() | (input.byte() << 8));
            // Multiples of 8 give far-off indices, such as 16 to 1048576, and even -32768 still
            // fits an int. Other values fall between -153 and 145: 53 gives 49, while 1 gives -3,
            // before the table.
            const int index = raw % 8 == 0 ? raw * 65536 : raw % 150 - 4;
            view.ChooseName(attribute, index);
            form.LeaveNameList(attribute);
            break;
        }
        case 2:
            view.TypeName(attribute, input.text(input.byte() % 24));
            form.LeaveNameList(attribute);
            break;
        case 3:
            form.ClickResetDefaults();
            break;
        case 4: {
            // All three boxes typed before any is left: entering the first reads the
            // other two while they still hold whatever digits were typed.
            for (Component component : AllComponents)
                view.Type(attribute, component,
                          std::string(std::size_t{input.byte()} % 12, char('0' + input.byte() % 10)));
            // The boxes may hold up to eleven equal digits, and 99999999999 is more than 32 bits
            // can hold. After the last box is left, all three must be within 255 again.
            for (Component component : AllComponents)
                form.LeaveComponentBox(attribute, component);
            break;
        }
        default:
            // Copying puts the tag on the clipboard, where the check picks it up.
            form.ClickCopy();
            CheckTag(clipboard.text);
            break;
        }
        CheckInvariants(form.Model(), view);
    }
    return 0;
}
