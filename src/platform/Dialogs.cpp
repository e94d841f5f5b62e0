#include "platform/Dialogs.h"

#include "platform/LiteralText.h"
#include "platform/Paths.h"
#include "platform/Sim.h"
#include "platform/Timer.h"
#include "platform/UTType.h"
#include "platform/Workspace.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace plat::Dialogs {

namespace {

// Each button of a real alert carries its index in the request.
constexpr const char* buttonIndex = "alertButtonIndex";
constexpr int checkboxSpacing = 10;

Alert withDefaultButton(Alert alert)
{
    if (alert.buttons.empty())
        alert.buttons.push_back({QStringLiteral("OK"), QStringLiteral("\r")});
    return alert;
}

// Shown in front of every other window, before it runs modally.
void bringForward(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

// Under the simulation's scripted mode (tests), or without widgets, the simulated Mac answers.
bool answeredBySimulation()
{
    return Sim::instance().isScripted() || !qobject_cast<QApplication*>(QCoreApplication::instance());
}

// The window a sheet goes on; none for an app-wide dialog.
QWidget* sheetParent(const QPointer<QObject>& sheetOn)
{
    auto* widget = qobject_cast<QWidget*>(sheetOn.data());
    return widget ? widget->window() : nullptr;
}

// Over its window, blocking only that one.
void attachAsSheet(QDialog& dialog, QWidget* parent)
{
    if (!parent)
        return;
    dialog.setParent(parent, dialog.windowFlags() | Qt::Dialog);
    dialog.setWindowModality(Qt::WindowModal);
}

// Runs the dialog modally; false when its sheet's window went away meanwhile and took it along
// (the dialog is then released, not deleted again).
template <class Dialog> bool runModally(std::unique_ptr<Dialog>& dialog, int* result = nullptr)
{
    const QPointer<Dialog> alive(dialog.get());
    const int code = dialog->exec();
    if (!alive) {
        (void)dialog.release();
        return false;
    }
    if (result)
        *result = code;
    return true;
}

// Runs a file dialog modally: the chosen paths, or none when it was cancelled.
PanelResponse runChooser(std::unique_ptr<QFileDialog>& dialog, bool bringAppForward)
{
    if (bringAppForward)
        bringForward(*dialog);
    int code = QDialog::Rejected;
    if (!runModally(dialog, &code) || code != QDialog::Accepted)
        return std::nullopt;
    return dialog->selectedFiles();
}

AlertResponse runReal(const Alert& alert, int* selected, AlertState* state)
{
    QWidget* parent = sheetParent(alert.sheetOn);
    std::unique_ptr<QMessageBox> box(makeAlert(alert, parent));
    attachAsSheet(*box, parent);
    if (alert.bringAppForward)
        bringForward(*box);
    if (auto* field = box->findChild<QLineEdit*>(fieldName))
        field->setFocus();
    if (alert.systemPrompt) {
        auto place = [box = box.get()] {
            const QRect screen =
                (box->screen() ? box->screen() : QGuiApplication::primaryScreen())->availableGeometry();
            box->move(screen.center().x() - box->width() / 2, screen.top() + screen.height() / 20);
        };
        box->resize(box->sizeHint());
        place();
        // The box settles its size when shown; centre it again on that size.
        QMetaObject::invokeMethod(box.get(), place, Qt::QueuedConnection);
    }
    if (!runModally(box))
        return std::nullopt;
    if (auto* popUp = box->findChild<QComboBox*>(popUpName); popUp && selected)
        *selected = popUp->currentIndex();
    if (state) {
        state->rows.clear();
        for (size_t i = 0; i < alert.popUpRows.size(); ++i) {
            auto* row = box->findChild<QComboBox*>(popUpRowName + QString::number(i));
            state->rows.push_back(row ? row->currentIndex() : -1);
        }
        if (auto* field = box->findChild<QLineEdit*>(fieldName))
            state->field = field->text();
        if (auto* field = box->findChild<QLineEdit*>(secondFieldName))
            state->secondField = field->text();
        state->checks.clear();
        for (size_t i = 0; i < alert.checkboxes.size(); ++i) {
            auto* check = box->findChild<QCheckBox*>(checkboxName + QString::number(i));
            state->checks.push_back(check && check->isChecked());
        }
    }
    if (auto* clicked = box->clickedButton(); clicked && clicked->property(buttonIndex).isValid())
        return clicked->property(buttonIndex).toInt();
    return std::nullopt;
}

// The field, with its label after it when it has one.
QWidget* makeField(const AlertField& wanted, QWidget* parent, const QString& name = fieldName)
{
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* field = new QLineEdit(wanted.value, line);
    field->setObjectName(name);
    field->setPlaceholderText(wanted.placeholder);
    field->setFixedSize(wanted.size.toSize());
    layout->addWidget(field);
    if (!wanted.label.isEmpty())
        layout->addWidget(new QLabel(literalText(wanted.label), line));
    return line;
}

QComboBox* makePopUp(const AlertPopUp& wanted, const QString& name, QWidget* parent)
{
    auto* popUp = new QComboBox(parent);
    popUp->setObjectName(name);
    popUp->addItems(wanted.items);
    popUp->setCurrentIndex(wanted.selected);
    popUp->setFixedSize(wanted.size.toSize());
    return popUp;
}

std::unique_ptr<QFileDialog> fileDialog(const QString& message, const QString& startFolder)
{
    auto dialog = std::make_unique<QFileDialog>();
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::DontResolveSymlinks, true);
    dialog->setWindowTitle(message);
    dialog->setDirectory(startFolder.isEmpty() ? QDir::homePath() : startFolder);
    return dialog;
}

} // namespace

QMessageBox* makeAlert(const Alert& request, QWidget* parent)
{
    constexpr int alertIconSide = 56;
    const Alert alert = withDefaultButton(request);
    auto* box = new QMessageBox(parent);
    box->setText(alert.messageText);
    box->setInformativeText(alert.informativeText);
    // As on the Mac, an alert shows the application's icon.
    if (const QIcon icon = QApplication::windowIcon(); !icon.isNull())
        box->setIconPixmap(icon.pixmap(alertIconSide));
    // The box wraps its informative text to the width of the message above it; a short message
    // would break a short sentence in two. It may take a line up to a Mac alert's width instead.
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        constexpr int lineWidth = 300;
        // A few pixels over the advance, which rounds down what the wrapping measures.
        const int advance = informative->fontMetrics().horizontalAdvance(alert.informativeText) + 4;
        informative->setMinimumWidth(std::min(advance, lineWidth));
    }
    std::vector<QPushButton*> buttons;
    for (const AlertButton& wanted : alert.buttons) {
        auto* button = box->addButton(literalText(wanted.title), QMessageBox::ActionRole);
        // The style pads a long title by a few pixels only; a Mac alert's buttons keep room on
        // either side of their titles.
        constexpr int titleInset = 14;
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 2 * titleInset);
        button->setProperty(buttonIndex, int(buttons.size()));
        buttons.push_back(button);
        if (!alert.hasDefaultButton)
            button->setAutoDefault(false);
        if (wanted.keyEquivalent == QLatin1String("\r"))
            box->setDefaultButton(button);
        else if (wanted.keyEquivalent == QLatin1String("\x1b"))
            box->setEscapeButton(button);
    }
    if (alert.hasDefaultButton && !box->defaultButton() && !buttons.empty())
        box->setDefaultButton(buttons.front());

    // Accessories go in last, since setting the texts rebuilds the box's layout from its own
    // parts, and above the buttons, where a Mac alert shows them.
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    auto* buttonBox = box->findChild<QDialogButtonBox*>();
    if (grid && buttonBox &&
        (alert.popUp || !alert.popUpRows.empty() || alert.text || alert.field || !alert.checkboxes.empty()))
        grid->removeWidget(buttonBox);
    if (alert.popUp) {
        QComboBox* popUp = makePopUp(*alert.popUp, popUpName, box);
        if (grid)
            grid->addWidget(popUp, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignCenter);
    }
    if (!alert.popUpRows.empty()) {
        auto* stack = new QWidget(box);
        auto* rows = new QGridLayout(stack);
        rows->setContentsMargins(0, 0, 0, 0);
        for (size_t i = 0; i < alert.popUpRows.size(); ++i) {
            const AlertPopUp& wanted = alert.popUpRows[i];
            rows->addWidget(new QLabel(literalText(wanted.label), stack), int(i), 0);
            rows->addWidget(makePopUp(wanted, popUpRowName + QString::number(int(i)), stack), int(i), 1);
        }
        // With pop-up rows the field is one more row, under the pop-ups, since its owner may fill it
        // from them.
        if (alert.field)
            rows->addWidget(makeField(*alert.field, stack), int(alert.popUpRows.size()), 1);
        if (alert.rowChanged) {
            // Reads every accessory, lets the alert's owner change them, and writes them back
            // without announcing those writes as changes of their own.
            auto changed = [stack, alert](int row) {
                const auto popUps = [stack](size_t i) {
                    return stack->findChild<QComboBox*>(popUpRowName + QString::number(int(i)));
                };
                AlertState state;
                for (size_t i = 0; i < alert.popUpRows.size(); ++i)
                    state.rows.push_back(popUps(i)->currentIndex());
                auto* field = stack->findChild<QLineEdit*>(fieldName);
                if (field)
                    state.field = field->text();
                alert.rowChanged(row, state);
                for (size_t i = 0; i < alert.popUpRows.size() && i < state.rows.size(); ++i) {
                    const QSignalBlocker quiet(popUps(i));
                    popUps(i)->setCurrentIndex(state.rows[i]);
                }
                if (field)
                    field->setText(state.field);
            };
            for (size_t i = 0; i < alert.popUpRows.size(); ++i)
                QObject::connect(stack->findChild<QComboBox*>(popUpRowName + QString::number(int(i))),
                                 &QComboBox::currentIndexChanged, stack, [changed, i] { changed(int(i)); });
        }
        if (grid)
            grid->addWidget(stack, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignLeading);
    }
    if (alert.text) {
        auto* text = new QPlainTextEdit(alert.text->text, box);
        text->setReadOnly(true);
        text->setFrameShape(QFrame::StyledPanel);
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        QFont font = alert.text->monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : text->font();
        font.setPointSizeF(alert.text->fontSize);
        text->setFont(font);
        text->document()->setDocumentMargin(alert.text->inset);
        text->setFixedSize(alert.text->size.toSize());
        if (grid)
            grid->addWidget(text, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignCenter);
    }
    if (alert.field && alert.popUpRows.empty() && grid) {
        auto* fields = new QWidget(box);
        auto* stack = new QVBoxLayout(fields);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->addWidget(makeField(*alert.field, fields));
        if (alert.secondField)
            stack->addWidget(makeField(*alert.secondField, fields, secondFieldName));
        fields->setFixedSize(fields->sizeHint());
        grid->addWidget(fields, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignLeading);
    }
    if (!alert.checkboxes.empty() && grid) {
        auto* checks = new QWidget(box);
        auto* stack = new QVBoxLayout(checks);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(checkboxSpacing);
        for (size_t i = 0; i < alert.checkboxes.size(); ++i) {
            auto* check = new QCheckBox(literalText(alert.checkboxes[i].title), checks);
            check->setObjectName(checkboxName + QString::number(int(i)));
            check->setChecked(alert.checkboxes[i].checked);
            stack->addWidget(check, 0, Qt::AlignLeading);
        }
        // Sized to fit what it holds, and under the text, where a Mac alert puts its accessory,
        // rather than under the icon.
        checks->setFixedSize(checks->sizeHint());
        int textColumn = 0;
        if (const int at = grid->indexOf(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))); at >= 0) {
            int row = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(at, &row, &textColumn, &rowSpan, &columnSpan);
        }
        grid->addWidget(checks, grid->rowCount(), textColumn, 1, grid->columnCount() - textColumn, Qt::AlignLeading);
    }
    if (grid && buttonBox && grid->indexOf(buttonBox) < 0)
        grid->addWidget(buttonBox, grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

QFileDialog* makeApplicationDialog(const ApplicationPanel& request, QWidget* parent)
{
    // Non-native, so that ".app" folders can be picked as items and several at once.
    auto* dialog = new QFileDialog(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::DontResolveSymlinks, true);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setNameFilter(QStringLiteral("Applications (*.app)"));
    dialog->setLabelText(QFileDialog::Accept, request.prompt);
    if (!request.title.isEmpty())
        dialog->setWindowTitle(request.title);
    if (!request.message.isEmpty())
        dialog->setLabelText(QFileDialog::LookIn, request.message);
    // The panel opens on the simulated Mac's folder ("/Applications"), not on this machine's.
    const QString start =
        Paths::local(request.startFolder.isEmpty() ? QStringLiteral("/Applications") : request.startFolder);
    dialog->setDirectory(QFileInfo(start).isDir() ? start : Paths::applications());
    if (request.multiple)
        for (auto* view : dialog->findChildren<QAbstractItemView*>())
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A bundle is an item: opening one chooses it instead of showing what is inside.
    QObject::connect(dialog, &QFileDialog::directoryEntered, dialog, [dialog](const QString& folder) {
        if (!folder.endsWith(QLatin1String(".app")))
            return;
        dialog->setDirectory(QFileInfo(folder).absolutePath());
        dialog->selectFile(folder);
        QMetaObject::invokeMethod(dialog, &QDialog::accept);
    });
    return dialog;
}

PanelResponse runApplicationPanel(const ApplicationPanel& panel)
{
    if (panel.bringAppForward)
        Workspace::shared().activateSelf();
    ModalScope modal;
    if (answeredBySimulation())
        return Sim::instance().dialogs().answer(panel);
    std::unique_ptr<QFileDialog> dialog(makeApplicationDialog(panel));
    return runChooser(dialog, panel.bringAppForward);
}

QFileDialog* makeOpenDialog(const OpenPanel& request, QWidget* parent)
{
    if (request.contentTypes.contains(applicationBundle)) {
        QFileDialog* dialog = makeApplicationDialog(
            {QStringLiteral("Choose"), QString(), request.multiple, request.bringAppForward}, parent);
        dialog->setWindowTitle(request.message);
        return dialog;
    }
    QFileDialog* dialog = fileDialog(request.message, request.startFolder).release();
    dialog->setParent(parent, dialog->windowFlags());
    dialog->setLabelText(QFileDialog::Accept, request.prompt.isEmpty() ? QStringLiteral("Open") : request.prompt);
    if (request.folders && !request.files) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly, true);
        if (request.multiple)
            for (auto* view : dialog->findChildren<QAbstractItemView*>())
                view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    } else {
        dialog->setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        // As a Mac's panel, it lists only files of the allowed types (types it does not know
        // impose nothing).
        QStringList patterns;
        for (const QString& type : request.contentTypes)
            for (const QString& extension : UTType::extensions(type))
                patterns.append(QStringLiteral("*.") + extension);
        if (!patterns.isEmpty())
            dialog->setNameFilter(QStringLiteral("Allowed files (") + patterns.join(QLatin1Char(' ')) +
                                  QLatin1Char(')'));
    }
    return dialog;
}

PanelResponse runOpenPanel(const OpenPanel& panel)
{
    if (panel.bringAppForward)
        Workspace::shared().activateSelf();
    ModalScope modal;
    if (answeredBySimulation())
        return Sim::instance().dialogs().answer(panel);
    QWidget* parent = sheetParent(panel.sheetOn);
    std::unique_ptr<QFileDialog> dialog(makeOpenDialog(panel, parent));
    attachAsSheet(*dialog, parent);
    return runChooser(dialog, panel.bringAppForward);
}

QFileDialog* makeSaveDialog(const SavePanel& panel, QWidget* parent)
{
    QFileDialog* dialog = fileDialog(panel.message, panel.startFolder).release();
    dialog->setParent(parent, dialog->windowFlags());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // As on a Mac, choosing the name of an existing item asks first (the dialog's default).
    dialog->selectFile(panel.fileName);
    QStringList filters;
    for (const QString& type : panel.contentTypes) {
        const QStringList extensions = UTType::extensions(type);
        if (extensions.isEmpty())
            continue;
        if (dialog->defaultSuffix().isEmpty())
            dialog->setDefaultSuffix(extensions.front());
        QStringList patterns;
        for (const QString& extension : extensions)
            patterns.append(QStringLiteral("*.") + extension);
        filters.append(UTType::shortName(type) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')'));
    }
    if (!filters.isEmpty())
        dialog->setNameFilters(filters);
    return dialog;
}

std::optional<QString> runSavePanel(const SavePanel& panel)
{
    if (panel.bringAppForward)
        Workspace::shared().activateSelf();
    ModalScope modal;
    if (answeredBySimulation())
        return Sim::instance().dialogs().answer(panel);
    std::unique_ptr<QFileDialog> dialog(makeSaveDialog(panel));
    const PanelResponse chosen = runChooser(dialog, panel.bringAppForward);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return chosen->front();
}

namespace {

AlertResponse run(const Alert& request, int* selected, AlertState* state)
{
    const Alert alert = withDefaultButton(request);
    if (alert.bringAppForward)
        Workspace::shared().activateSelf();
    ModalScope modal;
    if (answeredBySimulation())
        return Sim::instance().dialogs().answer(alert, selected, state);
    return runReal(alert, selected, state);
}

} // namespace

AlertResponse runAlert(const Alert& alert, int* selected)
{
    return run(alert, selected, nullptr);
}

AlertResponse runAlert(const Alert& alert, std::vector<int>& rows)
{
    AlertState state;
    const AlertResponse response = run(alert, nullptr, &state);
    rows = state.rows;
    return response;
}

AlertResponse runAlert(const Alert& alert, AlertState& state)
{
    return run(alert, nullptr, &state);
}

AlertResponse runAlert(const Alert& alert, QString& fieldText)
{
    AlertState state;
    const AlertResponse response = run(alert, nullptr, &state);
    fieldText = state.field;
    return response;
}

void showMessage(const QString& message, const QString& informative)
{
    Alert alert;
    alert.messageText = message;
    alert.informativeText = informative;
    alert.bringAppForward = true;
    runAlert(alert);
}

} // namespace plat::Dialogs
