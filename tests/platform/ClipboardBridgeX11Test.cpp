// The clipboard bridge on a real X server with another program: run under Xvfb by the CTest
// "Program.TheClipboardIsSharedWithAnotherProgram" (QUORVA_TEST_PLATFORM=xcb); skipped elsewhere.

#include "platform/ClipboardBridge.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using plat::ClipboardBridge;
using plat::Pasteboard;

class ClipboardBridgeX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QApplication::platformName() != QLatin1String("xcb") ||
            qEnvironmentVariableIsEmpty("QUORVA_CLIPBOARD_PEER"))
            GTEST_SKIP() << "needs an X server and the peer program";
    }

    // Serves this program's events (the other program asks it for what it offers) until `done`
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

    // Starts the peer; for a copy, waits until it offers its text.
    void startPeer(QProcess& peer, const QStringList& arguments)
    {
        peer.start(qEnvironmentVariable("QUORVA_CLIPBOARD_PEER"), arguments);
        ASSERT_TRUE(peer.waitForStarted());
        if (arguments.first().startsWith(QLatin1String("copy")))
            ASSERT_TRUE(serveUntil([&] { return peer.canReadLine() || peer.waitForReadyRead(10); }));
    }

    Pasteboard pasteboard;
};

TEST_F(ClipboardBridgeX11, TextAnotherProgramCopiesIsOnThePasteboard)
{
    ClipboardBridge bridge(pasteboard, *QApplication::clipboard());
    QProcess peer;
    startPeer(peer, {QStringLiteral("copy"), QStringLiteral("copied by the peer")});
    EXPECT_TRUE(
        serveUntil([&] { return pasteboard.items().size() == 1 && pasteboard.string() == "copied by the peer"; }));
    peer.kill();
    peer.waitForFinished();
}

TEST_F(ClipboardBridgeX11, APasswordManagersCopyIsRefusedAsPrivate)
{
    ClipboardBridge bridge(pasteboard, *QApplication::clipboard());
    QProcess peer;
    startPeer(peer, {QStringLiteral("copy-concealed"), QStringLiteral("hunter2")});
    EXPECT_TRUE(serveUntil([&] { return pasteboard.types().contains(Pasteboard::concealedType); }));
    EXPECT_EQ(pasteboard.string(), "");
    peer.kill();
    peer.waitForFinished();
}

TEST_F(ClipboardBridgeX11, TextThisProgramCopiesIsPastedByAnother)
{
    ClipboardBridge bridge(pasteboard, *QApplication::clipboard());
    ASSERT_TRUE(pasteboard.setString(QStringLiteral("copied by the app")));
    QProcess peer;
    startPeer(peer, {QStringLiteral("paste")});
    ASSERT_TRUE(serveUntil([&] { return peer.state() == QProcess::NotRunning || peer.waitForFinished(10); }));
    EXPECT_EQ(peer.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(peer.readAllStandardOutput()).trimmed(), "copied by the app");
}

} // namespace
