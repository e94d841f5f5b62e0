// The shelf panel on a real X server, with another program dragging a file in and taking a row out
// and xdotool moving the pointer: run under Xvfb by the CTest "Program.TheShelfTakesAndGivesDrags"
// (QUORVA_TEST_PLATFORM=xcb); skipped elsewhere.

#include "platform/X11Desktops.h"
#include "shelf/ShelfKit.h"
#include "shelf/ShelfPanelView.h"
#include "shelf/ShelfPanelWindowView.h"
#include "shelf/ShelfTableView.h"
#include "support/FileFixtures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>

namespace {

namespace fx = testsupport::files;

constexpr QPoint peerAt{60, 60};
constexpr QSize peerSize{240, 160};

class ShelfPanelX11 : public testing::Test {
protected:
    void SetUp() override
    {
        if (QApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("QUORVA_DRAG_PEER") ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs an X server, xdotool and the peer program";
        file = fx::root() + "/Quarterly report.pdf";
        fx::write(file, "pdf");
    }
    void TearDown() override
    {
        for (QProcess* process : {&peer, &pointer}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    // Serves this program's events (the drag's messages come and go through them) until `done`
    // holds; a bound turns a hang into a failure.
    template <class Predicate> static bool serveUntil(Predicate done)
    {
        QDeadlineTimer deadline(15000);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    // The panel, shown and on the screen.
    ShelfPanelWindowView* showPanel()
    {
        kit.showPanel();
        auto* panel = qobject_cast<ShelfPanelWindowView*>(kit.panel());
        EXPECT_NE(panel, nullptr);
        if (panel)
            EXPECT_TRUE(serveUntil([&] { return panel->windowHandle() && panel->windowHandle()->isExposed(); }));
        return panel;
    }

    void startPeer(const QStringList& arguments)
    {
        ASSERT_TRUE(serveUntil([&] { return peer.state() == QProcess::NotRunning; })); // the one before
        peer.start(qEnvironmentVariable("QUORVA_DRAG_PEER"), arguments);
        ASSERT_TRUE(peer.waitForStarted());
        ASSERT_TRUE(serveUntil([&] { return peer.canReadLine(); }));
        EXPECT_EQ(peer.readLine().trimmed(), "ready");
    }

    // The peer's next `count` lines.
    QStringList peerLines(int count)
    {
        QStringList lines;
        while (lines.size() < count && serveUntil([&] { return peer.canReadLine(); }))
            lines << QString::fromUtf8(peer.readLine()).trimmed();
        return lines;
    }

    // Presses at `from`, moves past the drag distance, on to `to` in steps and lets go there. The
    // pauses let the drag's messages between the two programs arrive before the next step.
    void drag(QPoint from, QPoint to)
    {
        QStringList steps{"mousemove",
                          QString::number(from.x()),
                          QString::number(from.y()),
                          "sleep",
                          "0.2",
                          "mousedown",
                          "1",
                          "sleep",
                          "0.2"};
        const QPoint path[] = {from + QPoint(12, 12), from + (to - from) / 2, to, to + QPoint(4, 4)};
        for (const QPoint& at : path)
            steps << "mousemove" << QString::number(at.x()) << QString::number(at.y()) << "sleep"
                  << "0.3";
        steps << "mouseup"
              << "1";
        pointer.start(QStringLiteral("xdotool"), steps);
        ASSERT_TRUE(pointer.waitForStarted());
        EXPECT_TRUE(serveUntil([&] { return pointer.state() == QProcess::NotRunning; }));
        EXPECT_EQ(pointer.exitCode(), 0) << pointer.readAllStandardError().toStdString();
    }

    static QPoint centreOf(const QWidget& widget) { return widget.mapToGlobal(widget.rect().center()); }

    QString file;
    ShelfKit kit;
    QProcess peer;
    QProcess pointer;
};

TEST_F(ShelfPanelX11, AFileDraggedFromAnotherProgramLandsOnTheShelf)
{
    ShelfPanelWindowView* panel = showPanel();
    ASSERT_NE(panel, nullptr);
    startPeer({"source", file, QString::number(peerAt.x()), QString::number(peerAt.y())});
    drag(peerAt + QPoint(peerSize.width() / 2, peerSize.height() / 2), centreOf(*panel->content()->table()));

    ASSERT_TRUE(serveUntil([&] { return !kit.items().isEmpty(); })) << kit.notice().toStdString();
    ASSERT_EQ(kit.items().size(), 1);
    EXPECT_EQ(kit.items()[0].url(), QUrl::fromLocalFile(file));
    EXPECT_FALSE(kit.dragActive());
    EXPECT_EQ(peerLines(1), QStringList({"dragged copy"}));
}

TEST_F(ShelfPanelX11, RowsDraggedOutReachAnotherProgramAsCopies)
{
    ASSERT_TRUE(kit.ingest({QUrl::fromLocalFile(file)}, {"A note for the team"}));
    ShelfPanelWindowView* panel = showPanel();
    ASSERT_NE(panel, nullptr);
    ShelfTableView* table = panel->content()->table();
    const QPoint target = peerAt + QPoint(peerSize.width() / 2, peerSize.height() / 2);

    for (int row = 0; row < 2; ++row) {
        startPeer({"target", QString::number(peerAt.x()), QString::number(peerAt.y())});
        const QRect rect = table->visualRect(table->model()->index(row, 0));
        drag(table->viewport()->mapToGlobal(rect.center()), target);
        const QStringList lines = peerLines(2);
        if (row == 0)
            EXPECT_EQ(lines, QStringList({"received-url " + QUrl::fromLocalFile(file).toString(), "dropped copy"}));
        else
            EXPECT_EQ(lines, QStringList({"received-text A note for the team", "dropped copy"}));
    }
    // A copy: the shelf keeps both, and the file stays where it was.
    EXPECT_EQ(kit.items().size(), 2);
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(ShelfPanelX11, ThePanelIsOnEveryDesktop)
{
    ShelfPanelWindowView* panel = showPanel();
    ASSERT_NE(panel, nullptr);
    plat::x11::DesktopState state;
    ASSERT_TRUE(plat::x11::readDesktopState(*panel->windowHandle(), state));
    EXPECT_TRUE(state.hasDesktop);
    EXPECT_EQ(state.desktop, 0xFFFFFFFFu);
    EXPECT_TRUE(state.sticky);
}

} // namespace
