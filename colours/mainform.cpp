/*
 * Each handler passes its event on to the model, the name-list functions or the clipboard, and the
 * model is the one state they share. Load and reset set the defaults first, then the lists.
 */
#include "mainform.h"

#include "bodytag.h"
#include "colourview.h"
#include "namedcolourselection.h"
#include "windowplacement.h"

MainForm::MainForm(ColourView &view, Clipboard &clipboard, WindowPlacement &placement)
    : m_view(view)
    , m_clipboard(clipboard)
    , m_placement(placement)
    , m_model(view)
{}

void MainForm::Load()
{
    CentreOnScreen(m_placement);
    m_model.ResetDefaults();
    for (Attribute attribute : AllAttributes)
        FillColourNames(m_view, attribute);
}

void MainForm::LeaveComponentBox(Attribute attribute, Component component)
{
    m_model.EnterComponent(attribute, component);
}

void MainForm::LeaveNameList(Attribute attribute)
{
    // A typed text that names no entry reads as -1, and the row then keeps its colour.
    ApplyColourName(m_model, attribute, m_view.ReadNameIndex(attribute));
}

void MainForm::ClickCopy()
{
    CopyCode(m_model, m_clipboard);
}

void MainForm::ClickResetDefaults()
{
    m_model.ResetDefaults();
    for (Attribute attribute :
         {Attribute::ALINK, Attribute::BGCOLOR, Attribute::TEXT, Attribute::LINK, Attribute::VLINK})
        m_view.SelectColourName(attribute, 0);
}
