#pragma once

#include "formlayout.h"
#include "formview.h"
#include "mainform.h"
#include "previewpanel.h"
#include "qtclipboard.h"
#include "screencolourpicker.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QCompleter;
class QLabel;
class QPushButton;
class QLineEdit;
class LongPasteFilter;
class NoteBubble;
class WidgetPlacement;

// frmMain: the five attribute rows, the buttons, the preview and the About item. It shows
// what the form's model gives it and forwards each event to MainForm; it decides nothing
// itself.
class MainWindow : public QDialog, public FormView {
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    std::string ReadComponentText(Attribute attribute, Component component) const override;
    void ShowComponentText(Attribute attribute, Component component, const std::string &text) override;
    void ShowCode(Attribute attribute, const std::string &code) override;
    void ShowColour(Attribute attribute, std::int32_t colourValue) override;
    void AddColourName(Attribute attribute, const std::string &text) override;
    void SelectColourName(Attribute attribute, int index) override;
    int ReadNameIndex(Attribute attribute) const override;
    bool NameListChosen(Attribute attribute) const override;
    std::string ReadNameListText(Attribute attribute) const override;
    void ShowNote(const std::string &note) override;

    // Takes the colours a page file sets, as a drop of the file does, and shows the note.
    // True when it took any.
    bool TakeColoursFromFile(const QString &path, ColourScheme scheme = ColourScheme::Light);
    bool TakeColoursFromStandardInput(const PageFile &input);
    // The last note shown about colours taken from outside.
    QString LastNote() const { return m_lastNote; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::string typingIn() const;
    void buildControls();
    QWidget *createControl(const ControlEntry &entry, QWidget *container,
                           QList<PreviewPanel::Sample> &samples);
    void applyColours();
    void controlLeft(QWidget *control);
    void showAbout();
    void showFocusedHelp();
    std::optional<int> helpTopicOf(const QObject *control) const;

    QWidget *m_client = nullptr;
    std::array<QWidget *, std::tuple_size_v<decltype(MainFormControls)>> m_controls{};
    std::array<std::array<QLineEdit *, 3>, 5> m_boxes{};
    std::array<QLabel *, 5> m_codeLabels{};
    std::array<QComboBox *, 5> m_nameLists{};
    std::array<bool, 5> m_namesChosen{};
    // Names wait here until the list is selected, then go in with one insertion: 1.3 M
    // fewer instructions at start-up than adding the 705 names one by one.
    std::array<QStringList, 5> m_namesToAdd;
    // Lent to each name list's edit field while the list takes it, so the list does not
    // build a completer of its own only to have it removed: 3.1 M fewer instructions at
    // start-up (callgrind, bench/callgrind.sh).
    QCompleter *m_noCompleter = nullptr;
    std::unique_ptr<PreviewPanel> m_preview;
    QPushButton *m_copyButton = nullptr;
    QString m_lastNote;
    LongPasteFilter *m_longPaste = nullptr;
    NoteBubble *m_note = nullptr;
    ScreenColourPicker *m_screenPicker = nullptr;
    bool m_iconRequested = false;
    QtClipboard m_clipboard;
    std::unique_ptr<WidgetPlacement> m_placement;
    std::unique_ptr<MainForm> m_form;
};
