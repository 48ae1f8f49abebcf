/*
 * Changes the form as a user would, through a view that records what is shown, and checks which
 * changes become undo steps and what Undo and Redo bring back. Shown() gives the window's state as
 * one string, so most tests take it before and after a change and compare it again once they have
 * stepped back or forward. A value typed or chosen in the view reaches the form only with the
 * matching Leave call, so the order is type, then leave. UndoName and RedoName tell which step is
 * next in each direction, and are empty when there is none.
 */
#include "loadedform.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

namespace {

// One change the user makes, and the name Undo gives it.
struct StepCase {
    // Becomes part of the GoogleTest test name, so it may hold only letters, digits and
    // underscores and must be unique in its table.
    const char *name;
    // Gets the fixture's own form and view as arguments, because the tables are built outside any
    // fixture and the lambdas have nothing to capture.
    std::function<void(MainForm &, RecordingView &)> change;
    const char *undoName;
};

// Names the row in test names and failure messages instead of dumping its bytes.
void PrintTo(const StepCase &row, std::ostream *out)
{
    *out << row.name;
}

class EveryChangeIsAStep : public LoadedForm, public testing::WithParamInterface<StepCase> {
protected:
    // So that each change has a step before it to go back to.
    void SetUp() override
    {
        // The base set-up has to run first: this override replaces it, and the lines below already
        // use the loaded form.
        LoadedForm::SetUp();
        // BGCOLOR starts as FFFFFF, so 128 in Green gives FF80FF, a real change and therefore a
        // step.
        view.Type(Attribute::BGCOLOR, Component::Green, "128");
        form.LeaveComponentBox(Attribute::BGCOLOR, Component::Green);
    }
};

TEST_P(EveryChangeIsAStep, UndoneAndRedoneTheWindowShowsEachStepAgain)
{
    const std::string before = Shown();
    // The row's change must make exactly one step. With none or two, the single Undo below would
    // not land on the state in before.
    GetParam().change(form, view);
    const std::string after = Shown();
    // Stops the test here if the change showed nothing, since every comparison after Undo and Redo
    // would then hold without proving anything.
    ASSERT_NE(after, before);
    ASSERT_EQ(form.UndoName(), GetParam().undoName);
    EXPECT_EQ(form.RedoName(), "");

    form.Undo();
    EXPECT_EQ(Shown(), before);
    // The step from SetUp is next again, which shows that Undo went back over the row's change and
    // no further.
    EXPECT_EQ(form.UndoName(), "Typing in BGCOLOR Green");
    EXPECT_EQ(form.RedoName(), GetParam().undoName);

    form.Redo();
    EXPECT_EQ(Shown(), after);
    EXPECT_EQ(form.UndoName(), GetParam().undoName);
    EXPECT_EQ(form.RedoName(), "");
    // Neither the change nor stepping back and forth may write to the clipboard.
    EXPECT_TRUE(clipboard.calls.empty());
}

// Undo shows what the window showed, not only the colours: a typed text left unentered
// and a list's typed text give way to the step's texts.
TEST_F(LoadedForm, UndoPutsBackTextsTypedSinceTheStep)
{
    // Entry 49 is Gold, as the list text checked at the end shows. Leaving the list makes this the
    // step to return to.
    view.ChooseName(Attribute::TEXT, 49);
    form.LeaveNameList(Attribute::TEXT);
    const std::string afterGold = Shown();
    // Red 77 is left, so it becomes the second step and the one that Undo takes back.
    view.Type(Attribute::LINK, Component::Red, "77");
    form.LeaveComponentBox(Attribute::LINK, Component::Red);
    // These two texts are typed but never left, so they are no steps of their own. The one Undo
    // must still clear them, as it puts back the texts that belong to the Gold step.
    view.Type(Attribute::LINK, Component::Green, "12");
    view.TypeName(Attribute::TEXT, "Oli");

    form.Undo();

    EXPECT_EQ(Shown(), afterGold);
    EXPECT_EQ(view.listText(Attribute::TEXT), "Gold");
}

TEST_F(LoadedForm, WhatChangesNoColourIsNoStep)
{
    // Nothing was typed in this box, so leaving it enters the value it already had.
    form.LeaveComponentBox(Attribute::TEXT, Component::Red);
    // Text without digits gives no new value for Green, so no step may come of it.
    view.Type(Attribute::TEXT, Component::Green, "abc");
    form.LeaveComponentBox(Attribute::TEXT, Component::Green);
    form.LeaveNameList(Attribute::LINK);
    // The form is still at its defaults here, so the reset has nothing to change. After a change
    // the same click is a step, as the reset_defaults row below shows.
    form.ClickResetDefaults();
    form.ClickCopy();
    form.CopyCss();
    form.CopyHsl(Attribute::VLINK);
    form.TakeColours("<p>no colours here</p>", "the clipboard", "Paste colours");
    // The first paste is not a colour. The second is a readable one but equals the black that TEXT
    // already has, so a successful paste alone does not make a step.
    form.PasteColour(Attribute::TEXT, "banana");
    form.PasteColour(Attribute::TEXT, "#000");

    EXPECT_EQ(form.UndoName(), "");
    // Throws away what the calls above logged, so that the check below sees only what Undo and
    // Redo do. With an empty history they must not write to the view at all.
    view.takeLog();
    form.Undo();
    form.Redo();
    EXPECT_EQ(view.takeLog(), "");
}

// Something the user does after Undo that changes nothing the window shows.
struct NoChangeCase {
    const char *name;
    // Runs while one step is undone and one remains, with 10 in TEXT Red.
    std::function<void(MainForm &, RecordingView &)> act;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// NoChangeCase.
void PrintTo(const NoChangeCase &row, std::ostream *out)
{
    *out << row.name;
}

class NoChangeAfterUndo : public LoadedForm, public testing::WithParamInterface<NoChangeCase> {};

TEST_P(NoChangeAfterUndo, KeepsTheStepsUndone)
{
    // Two steps in the same box carry the same name. After one Undo the box is back on 10, with
    // the step to 10 left to undo and the step to 20 left to redo.
    view.Type(Attribute::TEXT, Component::Red, "10");
    form.LeaveComponentBox(Attribute::TEXT, Component::Red);
    view.Type(Attribute::TEXT, Component::Red, "20");
    form.LeaveComponentBox(Attribute::TEXT, Component::Red);
    form.Undo();
    const std::string undone = Shown();

    GetParam().act(form, view);

    // Checks the row's premise: an act that changed the window would rightly drop the undone step.
    ASSERT_EQ(Shown(), undone);
    EXPECT_EQ(form.UndoName(), "Typing in TEXT Red");
    EXPECT_EQ(form.RedoName(), "Typing in TEXT Red");
    form.Redo();
    // The names are equal on both sides, so only the code tells the steps apart: 20 is 14 in
    // hexadecimal, while 10 would give 0A0000.
    EXPECT_EQ(view.code(Attribute::TEXT), "140000");
}

TEST_F(LoadedForm, TheHistoryHoldsTheWholeSession)
{
    const std::string start = Shown();
    // ALINK starts as FF0000, so Blue begins at 0 and every value from 1 to 255 differs from the
    // one before. That makes 255 steps; starting at 0 would make the first pass no step.
    for (int value = 1; value <= 255; ++value) {
        view.Type(Attribute::ALINK, Component::Blue, std::to_string(value));
        form.LeaveComponentBox(Attribute::ALINK, Component::Blue);
    }
    const std::string end = Shown();

    // Goes back exactly as often as there were steps. If the history dropped its oldest entries,
    // the last calls would find nothing and the window would stop short of the start.
    for (int step = 0; step < 255; ++step)
        form.Undo();
    EXPECT_EQ(Shown(), start);
    EXPECT_EQ(form.UndoName(), "");
    for (int step = 0; step < 255; ++step)
        form.Redo();
    EXPECT_EQ(Shown(), end);
    EXPECT_EQ(view.code(Attribute::ALINK), "FF00FF");
}

TEST_F(LoadedForm, ANewStepAfterUndoDropsWhatWasUndone)
{
    view.Type(Attribute::TEXT, Component::Red, "10");
    form.LeaveComponentBox(Attribute::TEXT, Component::Red);
    view.Type(Attribute::TEXT, Component::Red, "20");
    form.LeaveComponentBox(Attribute::TEXT, Component::Red);
    form.Undo();
    ASSERT_EQ(form.RedoName(), "Typing in TEXT Red");

    // StartPick has to come first, because TakePickedColour is given only the colour; the
    // attribute is the one the pick was started for.
    form.StartPick(Attribute::LINK);
    form.TakePickedColour({1, 2, 3});

    EXPECT_EQ(form.RedoName(), "");
    EXPECT_EQ(form.UndoName(), "Pick from screen for LINK");
    form.Undo();
    // The step before the pick is the one to 10, which is 0A. The undone 20 must not come back,
    // and LINK returns to its default blue.
    EXPECT_EQ(view.code(Attribute::TEXT), "0A0000");
    EXPECT_EQ(view.code(Attribute::LINK), "0000FF");
}

TEST_F(LoadedForm, UndoAfterResetDefaultsGivesBackEveryRow)
{
    // Sets all five rows away from their defaults in one step, so the reset below has something to
    // lose in each.
    form.TakeColours("<body bgcolor=navy text=yellow link=lime alink=aqua vlink=silver>", "the clipboard",
                     "Paste colours");
    // Entry 96 is Navy, as the step name below shows. It replaces the silver from the paste, so
    // the state before the reset is made of two steps.
    view.ChooseName(Attribute::VLINK, 96);
    form.LeaveNameList(Attribute::VLINK);
    const std::string changed = Shown();

    form.ClickResetDefaults();
    form.Undo();

    EXPECT_EQ(Shown(), changed);
    EXPECT_EQ(form.UndoName(), "Name Navy for VLINK");
    form.Undo();
    EXPECT_EQ(form.UndoName(), "Paste colours");
}

TEST_F(LoadedForm, APageFileIsOneStep)
{
    // The process id keeps test processes that run at the same time from sharing one file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("colourforge-undo-" + std::to_string(::getpid()) + ".html");
    // The stream is a temporary, destroyed at the end of this statement, so the file is written
    // out and closed before the form opens it.
    std::ofstream(path) << "<body bgcolor=#123456 text=#abcdef>";
    const std::string start = Shown();

    form.TakeColoursFromFile(path.string(), "page.html", "Open page.html");
    // Removed before the checks, so that a failing one leaves no file behind. The Undo below
    // therefore has to work without the file.
    std::filesystem::remove(path);

    EXPECT_EQ(view.code(Attribute::TEXT), "ABCDEF");
    EXPECT_EQ(form.UndoName(), "Open page.html");
    form.Undo();
    EXPECT_EQ(Shown(), start);
}

} // namespace

// Each row runs on top of the BGCOLOR step from SetUp. The reset_defaults row depends on it, as a
// reset of untouched defaults would be no step.
INSTANTIATE_TEST_SUITE_P(
    Changes, EveryChangeIsAStep,
    testing::Values(StepCase{"typed_value_entered",
                             [](MainForm &f, RecordingView &v) {
                                 v.Type(Attribute::TEXT, Component::Red, "200");
                                 f.LeaveComponentBox(Attribute::TEXT, Component::Red);
                             },
                             "Typing in TEXT Red"},
                    StepCase{"typed_value_over_255_entered",
                             [](MainForm &f, RecordingView &v) {
                                 // A component holds at most 255, yet the entry must still count
                                 // as one step that visibly changes LINK, whose Red starts at 0.
                                 v.Type(Attribute::LINK, Component::Red, "999");
                                 f.LeaveComponentBox(Attribute::LINK, Component::Red);
                             },
                             "Typing in LINK Red"},
                    StepCase{"name_picked",
                             [](MainForm &f, RecordingView &v) {
                                 v.ChooseName(Attribute::TEXT, 49);
                                 f.LeaveNameList(Attribute::TEXT);
                             },
                             "Name Gold for TEXT"},
                    StepCase{"name_typed_in_another_case",
                             [](MainForm &f, RecordingView &v) {
                                 // The step is named by the table's spelling, Olive, not by the
                                 // text as typed.
                                 v.TypeName(Attribute::ALINK, "olive");
                                 f.LeaveNameList(Attribute::ALINK);
                             },
                             "Name Olive for ALINK"},
                    StepCase{"paste_colours",
                             [](MainForm &f, RecordingView &) {
                                 // Two attributes change together and must come back with a single
                                 // Undo.
                                 f.TakeColours("<body bgcolor=navy text=yellow>", "the clipboard",
                                               "Paste colours");
                             },
                             "Paste colours"},
                    StepCase{"dropped_text",
                             [](MainForm &f, RecordingView &) {
                                 // Takes the colour from a CSS rule rather than a BODY tag. The
                                 // step's name is the last argument, passed on as it is.
                                 f.TakeColours("body { color: #f80 }", "the dropped text", "Drop");
                             },
                             "Drop"},
                    StepCase{"pick_from_screen",
                             [](MainForm &f, RecordingView &) {
                                 f.StartPick(Attribute::VLINK);
                                 f.TakePickedColour({1, 2, 3});
                             },
                             "Pick from screen for VLINK"},
                    StepCase{"pasted_colour",
                             [](MainForm &f, RecordingView &) {
                                 // Works out to FF8000 (255, 127.5 rounded up, 0), which differs
                                 // from LINK's default 0000FF.
                                 f.PasteColour(Attribute::LINK, "hsl(30 100% 50%)");
                             },
                             "Paste colour into LINK"},
                    StepCase{"reset_defaults", [](MainForm &f, RecordingView &) { f.ClickResetDefaults(); },
                             "Reset Defaults"}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// Every row starts with TEXT Red on 10 and the step to 20 undone.
INSTANTIATE_TEST_SUITE_P(
    NothingChanged, NoChangeAfterUndo,
    testing::Values(NoChangeCase{"undone_box_left_untyped",
                                 [](MainForm &f, RecordingView &) {
                                     // The box shows the 10 that Undo put there. Leaving it must
                                     // not take that text for new typing.
                                     f.LeaveComponentBox(Attribute::TEXT, Component::Red);
                                 }},
                    NoChangeCase{"other_box_left_untyped",
                                 [](MainForm &f, RecordingView &) {
                                     f.LeaveComponentBox(Attribute::LINK, Component::Blue);
                                 }},
                    NoChangeCase{"undone_value_typed_again",
                                 [](MainForm &f, RecordingView &v) {
                                     // Typing did take place here, but it enters the value the box
                                     // already has, so the step to 20 must survive.
                                     v.Type(Attribute::TEXT, Component::Red, "10");
                                     f.LeaveComponentBox(Attribute::TEXT, Component::Red);
                                 }},
                    NoChangeCase{"name_list_left_untouched",
                                 [](MainForm &f, RecordingView &) { f.LeaveNameList(Attribute::ALINK); }},
                    NoChangeCase{"tag_copied", [](MainForm &f, RecordingView &) { f.ClickCopy(); }},
                    NoChangeCase{
                        "colour_paste_refused",
                        [](MainForm &f, RecordingView &) { f.PasteColour(Attribute::TEXT, "banana"); }}),
    [](const auto &testCase) { return std::string(testCase.param.name); });
