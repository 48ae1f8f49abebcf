#pragma once

#include "fakeclipboard.h"
#include "fakeplacement.h"
#include "mainform.h"
#include "recordingview.h"

#include <gtest/gtest.h>

#include <string>

// A form after Load, with the recording view and clipboard it talks to.
class LoadedForm : public testing::Test {
protected:
    void SetUp() override
    {
        form.Load();
        view.takeLog();
    }

    // Everything the window shows of the colours, row by row: boxes, code, preview colour,
    // and the name list's text.
    std::string Shown() const
    {
        std::string shown;
        for (Attribute attribute : AllAttributes) {
            shown += std::string(NameOf(attribute)) + ":";
            for (Component component : AllComponents)
                shown += view.box(attribute, component) + ",";
            shown += view.code(attribute) + "," + std::to_string(view.colour(attribute)) + "," +
                     view.listText(attribute) + " ";
        }
        return shown;
    }

    RecordingView view;
    FakeClipboard clipboard;
    FakePlacement placement{9600, 7200, 8055, 5400};
    MainForm form{view, clipboard, placement};
};
