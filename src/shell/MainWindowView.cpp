#include "shell/MainWindowView.h"

#include "app/Center.h"
#include "app/Pref.h"
#include "platform/Application.h"
#include "platform/LiteralText.h"
#include "platform/MenuPresenter.h"
#include "platform/Plist.h"
#include "shell/DashboardView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>

namespace {

const QString frameKey = QStringLiteral("NSWindow Frame Quorvantelis");

// Window coordinates and sizes stay well inside 16 bits, as window systems keep them; a stored
// number outside is no frame this window had.
constexpr int frameLimit = 32767;

std::optional<int> coordinate(const QVariant& value, int low)
{
    if (!plat::Plist::isNumber(value))
        return std::nullopt;
    const double number = value.toDouble();
    if (!(number >= low && number <= frameLimit))
        return std::nullopt;
    return int(number);
}

} // namespace

std::optional<QRect> MainWindowView::storedFrame(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList numbers = value.toList();
    if (numbers.size() != 4)
        return std::nullopt;
    const auto x = coordinate(numbers[0], -frameLimit);
    const auto y = coordinate(numbers[1], -frameLimit);
    const auto width = coordinate(numbers[2], 1);
    const auto height = coordinate(numbers[3], 1);
    if (!x || !y || !width || !height)
        return std::nullopt;
    return QRect(*x, *y, *width, *height);
}

std::optional<QRect> MainWindowView::fitted(const QRect& frame, const std::vector<QRect>& screens, QSize minimum)
{
    if (screens.empty())
        return std::nullopt;
    auto overlap = [&](const QRect& screen) {
        const QRect common = screen.intersected(frame);
        return qint64(common.width()) * common.height();
    };
    const QRect screen = *std::max_element(screens.begin(), screens.end(), [&](const QRect& a, const QRect& b) {
        return overlap(a) < overlap(b); // the first of equals wins
    });
    const int width = std::max(std::min(frame.width(), screen.width()), minimum.width());
    const int height = std::max(std::min(frame.height(), screen.height()), minimum.height());
    // Inside the screen as far as it fits; a frame wider or taller than it starts at its edge.
    const int x = std::max(screen.left(), std::min(frame.left(), screen.left() + screen.width() - width));
    const int y = std::max(screen.top(), std::min(frame.top(), screen.top() + screen.height() - height));
    return QRect(x, y, width, height);
}

MainWindowView::MainWindowView(Center& center) : m_center(center)
{
    setWindowTitle(QStringLiteral("Quorvantelis"));
    setObjectName(QStringLiteral("mainWindow"));
    m_dashboard = new DashboardView(center, this);
    setCentralWidget(m_dashboard);
    // The window is never smaller than the content's minimum frame, whatever the menu bar takes:
    // measured with the menu bar in place.
    installMainMenu();
    setMinimumSize(minimumSizeHint().expandedTo(minimumSize));

    resize(initialSize);
    if (auto* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // A frame saved by an earlier run replaces size and position, fitted to the screens there are
    // now (a huge one would take gigabytes of window buffers); a damaged one counts as none.
    if (const auto saved = storedFrame(Pref::defaults().object(frameKey))) {
        std::vector<QRect> screens;
        for (const QScreen* screen : QGuiApplication::screens())
            screens.push_back(screen->availableGeometry());
        if (const auto frame = fitted(*saved, screens, QWidget::minimumSize()))
            setGeometry(*frame);
    }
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
