#pragma once

#include "colourmenuitems.h"
#include "colourview.h"
#include "formlayout.h"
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
class QMenu;
class QMimeData;
class WidgetPlacement;

// frmMain: the five attribute rows, the buttons, the preview and the About item. It shows
// what the form's model gives it and forwards each event to MainForm; it decides nothing
// itself.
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
    std::string ReadNameText(Attribute attribute) const override;

    // Takes the colours a page file named on the command line sets, and shows the note.
    // True when it took any.
    bool TakeColoursFromFile(const QString &path);
    // The last note shown about colours taken from outside.
    QString LastNote() const { return m_lastNote; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildControls();
    QWidget *createControl(const ControlEntry &entry, QWidget *container,
                           QList<PreviewPanel::Sample> &samples);
    void applyColours();
    void controlLeft(QWidget *control);
    void enterTyped();
    void showAbout();
    void showFocusedHelp();
    void showCopyMenu(const QPoint &globalPosition);
    void showRowMenu(Attribute attribute, const QPoint &globalPosition, QLineEdit *field);
    void addRowActions(QMenu *menu, Attribute attribute);
    void pickFromScreen(Attribute attribute);
    void takePickedColour(const QColor &colour);
    void pasteColours();
    void takeDrop(const QMimeData *mime);
    bool takeColoursFromFile(const QString &path, const std::string &stepVerb);
    void showNote(const std::string &note);
    void showTakenNote(const MainForm::TakenNote &note);
    void colourTakenFromOutside(Attribute attribute);
    QLineEdit *componentBox(QObject *object) const;
    std::optional<Attribute> codeLabelRow(QObject *object) const;
    bool pasteIfLong(QLineEdit *box, const QString &text);

    QWidget *m_client = nullptr;
    std::array<QWidget *, std::tuple_size_v<decltype(MainFormControls)>> m_controls{};
    std::array<std::array<QLineEdit *, 3>, 5> m_boxes{};
    std::array<QLabel *, 5> m_codeLabels{};
    std::array<QComboBox *, 5> m_nameLists{};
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
    // A colour from outside (a page, a pixel) taken while the attribute's name list has the
    // focus: the list's text then. Leaving the list with that text unchanged keeps the
    // colour instead of applying the list's entry over it.
    std::array<std::optional<QString>, 5> m_listTextAtTake;
    ScreenColourPicker *m_screenPicker = nullptr;
    // The row a pick from the screen is for, while one is open.
    std::optional<Attribute> m_pickingFor;
    bool m_iconRequested = false;
    QtClipboard m_clipboard;
    std::unique_ptr<WidgetPlacement> m_placement;
    std::unique_ptr<MainForm> m_form;
    std::unique_ptr<ColourMenuItems> m_colourItems;
};
