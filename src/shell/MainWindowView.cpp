#include "shell/MainWindowView.h"

#include "app/Center.h"
#include "app/Pref.h"
#include "platform/Application.h"
#include "platform/LiteralText.h"
#include "platform/MenuPresenter.h"
#include "shell/DashboardView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>

namespace {

const QString frameKey = QStringLiteral("NSWindow Frame Quorvantelis");

} // namespace

MainWindowView::MainWindowView(Center& center) : m_center(center)
{
    setWindowTitle(QStringLiteral("Quorvantelis"));
    setObjectName(QStringLiteral("mainWindow"));
    m_dashboard = new DashboardView(center, this);
    setCentralWidget(m_dashboard);
    // The window is never smaller than the content's minimum frame, whatever the menu bar takes.
    setMinimumSize(minimumSizeHint().expandedTo(minimumSize));

    resize(initialSize);
    if (auto* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // A frame saved by an earlier run replaces size and position.
    const QVariantList saved = Pref::defaults().array(frameKey);
    if (saved.size() == 4)
        setGeometry(saved[0].toInt(), saved[1].toInt(), saved[2].toInt(), saved[3].toInt());
    installMainMenu();
}

void MainWindowView::installMainMenu()
{
    for (const plat::MenuModel& menu : plat::Application::shared().mainMenu()) {
        QMenu* built = plat::MenuPresenter::build(menu, this);
        if (built->title().isEmpty())
            built->setTitle(
                plat::literalText(QApplication::applicationName())); // the application menu carries the app's name
        menuBar()->addMenu(built);
    }
}

void MainWindowView::saveFrame()
{
    const QRect frame = geometry();
    Pref::defaults().set(frameKey, QVariantList{frame.x(), frame.y(), frame.width(), frame.height()});
}

void MainWindowView::closeEvent(QCloseEvent* event)
{
    saveFrame();
    Q_EMIT closing();
    event->accept();
}

void MainWindowView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        if (isMinimized())
            Q_EMIT miniaturized();
        else
            Q_EMIT deminiaturized();
    }
    QMainWindow::changeEvent(event);
}

void MainWindowView::sendToFocusedControl(const QString& command)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    QString slot = command;
    slot[0] = slot[0].toLower(); // "SelectAll" -> "selectAll"
    QMetaObject::invokeMethod(focus, slot.toLatin1().constData());
}
