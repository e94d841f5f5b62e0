#include "platform/Dialogs.h"

#include "platform/Sim.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace plat::Dialogs {

namespace {

Alert withDefaultButton(Alert alert)
{
    if (alert.buttons.empty())
        alert.buttons.push_back({QStringLiteral("OK"), QStringLiteral("\r")});
    return alert;
}

AlertResponse runReal(const Alert& alert)
{
    QMessageBox box;
    box.setText(alert.messageText);
    box.setInformativeText(alert.informativeText);
    std::vector<QPushButton*> buttons;
    for (const AlertButton& spec : alert.buttons) {
        auto* button = box.addButton(spec.title, QMessageBox::ActionRole);
        buttons.push_back(button);
        if (spec.keyEquivalent == QLatin1String("\r"))
            box.setDefaultButton(button);
        else if (spec.keyEquivalent == QLatin1String("\x1b"))
            box.setEscapeButton(button);
    }
    if (!box.defaultButton() && !buttons.empty())
        box.setDefaultButton(buttons.front());
    if (alert.bringAppForward) {
        box.show();
        box.raise();
        box.activateWindow();
    }
    box.exec();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return int(i);
    return std::nullopt;
}

} // namespace

AlertResponse runAlert(const Alert& request)
{
    const Alert alert = withDefaultButton(request);
    if (alert.bringAppForward)
        Workspace::shared().activateSelf(true);
    ModalScope modal;
    if (Sim::instance().isScripted() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return Sim::instance().dialogs().answer(alert);
    return runReal(alert);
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
