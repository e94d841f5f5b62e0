#include "platform/Dialogs.h"

#include "platform/LiteralText.h"
#include "platform/Paths.h"
#include "platform/Sim.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

namespace plat::Dialogs {

namespace {

Alert withDefaultButton(Alert alert)
{
    if (alert.buttons.empty())
        alert.buttons.push_back({QStringLiteral("OK"), QStringLiteral("\r")});
    return alert;
}

AlertResponse runReal(const Alert& alert, int* selected)
{
    QMessageBox box;
    QComboBox* popUp = nullptr;
    if (alert.popUp) {
        popUp = new QComboBox(&box);
        popUp->addItems(alert.popUp->items);
        popUp->setCurrentIndex(alert.popUp->selected);
        popUp->setFixedSize(alert.popUp->size.toSize());
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
            grid->addWidget(popUp, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignCenter);
    }
    if (alert.text) {
        auto* text = new QPlainTextEdit(alert.text->text, &box);
        text->setReadOnly(true);
        text->setFrameShape(QFrame::StyledPanel);
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        QFont font = text->font();
        font.setPointSizeF(alert.text->fontSize);
        text->setFont(font);
        text->document()->setDocumentMargin(alert.text->inset);
        text->setFixedSize(alert.text->size.toSize());
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
            grid->addWidget(text, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignCenter);
    }
    box.setText(alert.messageText);
    box.setInformativeText(alert.informativeText);
    std::vector<QPushButton*> buttons;
    for (const AlertButton& wanted : alert.buttons) {
        auto* button = box.addButton(literalText(wanted.title), QMessageBox::ActionRole);
        buttons.push_back(button);
        if (!alert.hasDefaultButton)
            button->setAutoDefault(false);
        if (wanted.keyEquivalent == QLatin1String("\r"))
            box.setDefaultButton(button);
        else if (wanted.keyEquivalent == QLatin1String("\x1b"))
            box.setEscapeButton(button);
    }
    if (alert.hasDefaultButton && !box.defaultButton() && !buttons.empty())
        box.setDefaultButton(buttons.front());
    if (alert.bringAppForward) {
        box.show();
        box.raise();
        box.activateWindow();
    }
    box.exec();
    if (popUp && selected)
        *selected = popUp->currentIndex();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return int(i);
    return std::nullopt;
}

PanelResponse runRealPanel(const ApplicationPanel& request)
{
    std::unique_ptr<QFileDialog> dialog(makeApplicationDialog(request));
    if (request.bringAppForward) {
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    }
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->selectedFiles();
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

void bringForward(QFileDialog& dialog)
{
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

} // namespace

QFileDialog* makeApplicationDialog(const ApplicationPanel& request, QWidget* parent)
{
    // Non-native, so that ".app" folders can be picked as items and several at once.
    auto* dialog = new QFileDialog(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::DontResolveSymlinks, true);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setNameFilter(QStringLiteral("Applications (*.app)"));
    dialog->setLabelText(QFileDialog::Accept, request.prompt);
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
    if (Sim::instance().isScripted() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return Sim::instance().dialogs().answer(panel);
    return runRealPanel(panel);
}

PanelResponse runFilePanel(const FilePanel& panel)
{
    if (panel.bringAppForward)
        Workspace::shared().activateSelf();
    ModalScope modal;
    if (Sim::instance().isScripted() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return Sim::instance().dialogs().answer(panel);
    auto dialog = fileDialog(panel.message, panel.startFolder);
    dialog->setFileMode(panel.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (panel.bringAppForward)
        bringForward(*dialog);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->selectedFiles();
}

std::optional<QString> runSavePanel(const SavePanel& panel)
{
    if (panel.bringAppForward)
        Workspace::shared().activateSelf();
    ModalScope modal;
    if (Sim::instance().isScripted() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return Sim::instance().dialogs().answer(panel);
    auto dialog = fileDialog(panel.message, panel.startFolder);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // As on a Mac, choosing the name of an existing item asks first (the dialog's default).
    dialog->selectFile(panel.fileName);
    if (panel.bringAppForward)
        bringForward(*dialog);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().front();
}

AlertResponse runAlert(const Alert& request, int* selected)
{
    const Alert alert = withDefaultButton(request);
    if (alert.bringAppForward)
        Workspace::shared().activateSelf();
    ModalScope modal;
    if (Sim::instance().isScripted() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return Sim::instance().dialogs().answer(alert, selected);
    return runReal(alert, selected);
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
