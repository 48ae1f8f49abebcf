#pragma once

#include "colourmodel.h"
#include "colourview.h"
#include "previewpanel.h"
#include "qtclipboard.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

// frmMain: the five attribute rows, the buttons, the preview and the About item. It shows
// what the model gives it and hands each event to the model; it decides nothing itself.
class MainWindow : public QDialog, public ColourView {
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The font of the window's controls. Made the application's font before any window
    // exists, it spares loading the default face too, which Qt uses for empty edit fields.
    static QFont ControlFont();

    std::string ReadComponentText(Attribute attribute, Component component) const override;
    void ShowComponentText(Attribute attribute, Component component, const std::string &text) override;
    void ShowCode(Attribute attribute, const std::string &code) override;
    void ShowColour(Attribute attribute, std::int32_t colourValue) override;
    void AddColourName(Attribute attribute, const std::string &text) override;
    void SelectColourName(Attribute attribute, int index) override;
    int ReadNameIndex(Attribute attribute) const override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void controlLeft(QWidget *control);
    void copyCode();
    void resetDefaults();
    void showAbout();
    void showFocusedHelp();
    QComboBox *nameList(Attribute attribute) const;

    QWidget *m_client = nullptr;
    std::array<std::array<QLineEdit *, 3>, 5> m_boxes{};
    std::array<QLabel *, 5> m_codeLabels{};
    std::array<QComboBox *, 5> m_nameLists{};
    mutable std::array<QStringList, 5> m_pendingNames;
    std::unique_ptr<PreviewPanel> m_preview;
    bool m_iconRequested = false;
    QtClipboard m_clipboard;
    ColourModel m_model{*this};
};
