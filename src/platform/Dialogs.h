#pragma once

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QFileDialog;
class QMessageBox;
class QWidget;

namespace plat {

struct AlertButton {
    QString title;
    // "\r" makes the button answer the Return key; "\x1b" the Escape key.
    QString keyEquivalent;
};

// A pop-up button shown below the alert's text.
struct AlertPopUp {
    QStringList items;
    int selected = 0; // -1: no item selected
    QSizeF size{240, 26};
    // Shown before the pop-up on its row (rows of `Alert::popUpRows`).
    QString label = {};
};

// A read-only text in a scroll view with a vertical scroller and a bezel border, below the
// alert's text.
struct AlertText {
    QString text;
    QSizeF size{450, 250};
    double fontSize = 12;
    double inset = 8;
    // The system's monospaced font instead of its text font.
    bool monospaced = false;
};

// A one-line text field below the alert's text and pop-up rows; it takes the keyboard focus when
// the alert opens.
struct AlertField {
    QString value;
    // Shown after the field on its row; empty: none.
    QString label = {};
    QSizeF size{360, 26};
    // Shown in the empty field.
    QString placeholder = {};
};

// A checkbox in the stack below the alert's text.
struct AlertCheckbox {
    QString title;
    bool checked = false;
};

// What the accessories hold: each pop-up row's selection (-1: none), the field's text and each
// checkbox's state.
struct AlertState {
    std::vector<int> rows;
    QString field;
    QString secondField;
    std::vector<bool> checks = {};
};

struct Alert {
    QString messageText;
    QString informativeText;
    // In order; the first is the default unless another takes Return. None shows one "OK".
    std::vector<AlertButton> buttons;
    // Bring this application to the front first, whatever else is active.
    bool bringAppForward = false;
    // A prompt of the system's own: shown near the top of the screen, clear of the app's windows.
    bool systemPrompt = false;
    // False: when no button takes Return, none does (Return then chooses nothing).
    bool hasDefaultButton = true;
    std::optional<AlertPopUp> popUp;
    std::optional<AlertText> text;
    // Labelled pop-ups stacked below the text, one row each, leading-aligned.
    std::vector<AlertPopUp> popUpRows;
    std::optional<AlertField> field;
    // A second field stacked under the first (only with `field` and no pop-up rows).
    std::optional<AlertField> secondField;
    // Checkboxes stacked below the text, leading-aligned, 10 points apart.
    std::vector<AlertCheckbox> checkboxes = {};
    // Called while the alert is open whenever a pop-up row's selection changes, with the row;
    // it may change the other rows' selections and the field's text in `state`.
    std::function<void(int row, AlertState& state)> rowChanged;
    // The window (a QWidget) the alert is a sheet on: it opens over that window and blocks only
    // it. A QObject, so that a model that holds its window as one can name it. None: app-wide.
    QPointer<QObject> sheetOn = {};
};

// The index of the chosen button, or none when the alert ended without a choice.
using AlertResponse = std::optional<int>;

// An open panel that picks application bundles: their ".app" folders are chosen like files.
struct ApplicationPanel {
    QString prompt;
    QString startFolder;
    bool multiple = false;
    // Bring this application to the front first, whatever else is active.
    bool bringAppForward = true;
    QString title = {};
    // A line above the list; empty: none.
    QString message = {};
};

// An open panel for files and folders.
struct OpenPanel {
    QString message;
    bool files = true;
    bool folders = false;
    bool multiple = false;
    // Content type identifiers a chosen file must have (`UTType::png`, `jpeg`, `tiff`, `heic`,
    // `webp`, `json`; the panel lists only such files); empty allows any file. With `applicationBundle`
    // the panel picks bundles as items, as the application panel does.
    QStringList contentTypes;
    // Bring this application to the front first, whatever else is active.
    bool bringAppForward = true;
    // Where it opens; empty: where the system puts it.
    QString startFolder;
    // The default button's title.
    QString prompt = QStringLiteral("Open");
    // The window (a QWidget) the panel is a sheet on, as `Alert::sheetOn`; none: app-wide.
    QPointer<QObject> sheetOn = {};
};
inline const QString applicationBundle = QStringLiteral("com.apple.application-bundle");

// The chosen paths in the panel's order, or none when the panel was cancelled.
using PanelResponse = std::optional<QStringList>;

// A save panel: a name in a folder.
struct SavePanel {
    QString message;
    QString startFolder;
    QString fileName;
    bool bringAppForward = true;
    // The content type identifiers the file may have (`UTType::png`, `jpeg`, `tiff`, `heic`,
    // `webp`); empty imposes none. The first is the one a name without an extension gets.
    QStringList contentTypes = {};
};

namespace Dialogs {

// Runs the alert modally. Under the simulation's scripted mode (tests) the answer comes from
// `Sim::dialogs()` instead of a person. With a pop-up, `selected` receives its selection at the end.
AlertResponse runAlert(const Alert& alert, int* selected = nullptr);
// The same for an alert with pop-up rows: `rows` receives each row's selection at the end (-1: none).
AlertResponse runAlert(const Alert& alert, std::vector<int>& rows);
// The same for an alert with a text field: `fieldText` receives the field's text at the end.
AlertResponse runAlert(const Alert& alert, QString& fieldText);
// The same with pop-up rows and a field: `state` receives what they hold at the end.
AlertResponse runAlert(const Alert& alert, AlertState& state);
// The real alert box `runAlert` shows (owned by the caller); its pop-ups are named
// `popUpName` and `popUpRowName` + the row's index.
QMessageBox* makeAlert(const Alert& alert, QWidget* parent = nullptr);
inline const QString popUpName = QStringLiteral("alertPopUp");
inline const QString popUpRowName = QStringLiteral("alertPopUpRow");
inline const QString fieldName = QStringLiteral("alertField");
inline const QString secondFieldName = QStringLiteral("alertSecondField");
// Checkboxes are named this followed by their index.
inline const QString checkboxName = QStringLiteral("alertCheckbox");

// Runs the application panel modally; scripted through `Sim::dialogs()` as alerts are.
PanelResponse runApplicationPanel(const ApplicationPanel& panel);
// The dialog the application panel shows (owned by the caller): on the simulated Mac's folder,
// with the request's prompt on its button.
QFileDialog* makeApplicationDialog(const ApplicationPanel& panel, QWidget* parent = nullptr);

// Runs the open panel modally; scripted through `Sim::dialogs()` as alerts are. The panel opens
// where the system puts it.
PanelResponse runOpenPanel(const OpenPanel& panel);
// The dialog the open panel shows (owned by the caller).
QFileDialog* makeOpenDialog(const OpenPanel& panel, QWidget* parent = nullptr);
// Runs a save panel; the chosen path, or none when it was cancelled. Nothing is written here.
std::optional<QString> runSavePanel(const SavePanel& panel);
// The dialog the save panel shows (owned by the caller): one name filter per allowed type, the
// first type's extension added to a name typed without one.
QFileDialog* makeSaveDialog(const SavePanel& panel, QWidget* parent = nullptr);

// A plain alert with one default button, shown after bringing this application forward.
void showMessage(const QString& message, const QString& informative);

} // namespace Dialogs

} // namespace plat
