// The simulated Mac's privacy prompt opens near the top of the screen, clear of the card in the
// main window that asked for it: the guided step and the access prompt of a waiting tool.

#include "SetupFixture.h"

#include "platform/Sim.h"
#include "setup/AccessPromptView.h"
#include "setup/PermissionsView.h"
#include "shell/MainWindowView.h"
#include "shell/kit/SheetCard.h"

#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

using namespace setuptest;

namespace {

using Service = plat::SimPrivacy::Service;

// Puts the main window on screen with every permission missing, so that a test can bring up either
// card, then opens the simulated prompt over it and measures where it lands.
class PrivacyPromptPlacement : public SetupFixture {
protected:
    void SetUp() override
    {
        start();
        // The states are set before the forced survey, so the center already knows that everything
        // is missing when the window is made.
        for (const PermissionKey& key : PermissionKey::all())
            states.insert(key, PermissionState::missing);
        center->checkAccess(Center::Survey::forced);
        testsupport::settle();
        main = std::make_unique<MainWindowView>(*center); // at its first frame, centred on the screen
        main->show();
        QApplication::processEvents();
    }

    // The prompt as the person at the screen sees it, answered with "Don’t Allow" once placed.
    QRect promptFrame(const QString& name)
    {
        auto& sim = plat::Sim::instance();
        // Stays empty if no box was shown, which callers must check. It is filled while prompt is
        // still waiting for its answer, so the watcher has to exist before that call and outlive
        // it.
        QRect frame;
        Watcher watcher([&](QMessageBox* box) {
            frame = box->frameGeometry();
            // Saves a picture for people to look at when the variable names a folder; the measured
            // frame is the same either way. The window is painted first and the box second, so the
            // prompt lies on top as it does on screen.
            const QString folder = qEnvironmentVariable("QUORVA_GALLERY_DIR");
            if (!folder.isEmpty()) {
                QDir().mkpath(folder);
                QPixmap screen(QGuiApplication::primaryScreen()->size());
                screen.fill(Qt::gray);
                QPainter painter(&screen);
                painter.drawPixmap(main->geometry().topLeft(), main->grab());
                painter.drawPixmap(box->geometry().topLeft(), box->grab());
                painter.end();
                screen.save(QDir(folder).filePath(QStringLiteral("privacy-prompt-over-%1.png").arg(name)));
            }
            // This answer is what ends the prompt. The text has to match exactly, curly apostrophe
            // included, or the box would stay open.
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QStringLiteral("Don’t Allow"))
                    button->click();
        });
        // Scripting is off for this one call, so that a real message box is shown and can be
        // measured, and is back on before the test continues.
        sim.setScripted(false);
        sim.privacy().prompt(QStringLiteral("screen"), Service::screenRecording, {});
        sim.setScripted(true);
        return frame;
    }

    // The prompt's frame is in global coordinates, so the widget's corner is mapped to them too.
    // Its geometry() is relative to its parent and could not be compared.
    static QRect onScreen(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

    // Calls `placed` once the shown box has been put in its place (the placing is queued at show).
    class Watcher : public QObject {
    public:
        explicit Watcher(std::function<void(QMessageBox*)> placed) : m_placed(std::move(placed))
        {
            // Installed on the application because the box is created inside prompt, so there is
            // no pointer to it beforehand. Qt drops the filter when the watcher is destroyed.
            qApp->installEventFilter(this);
        }
        // At the Show event the box is not yet in its final place. Queuing the call puts it behind
        // the placing that was queued earlier, so the frame is read only after the move. Returning
        // false lets the event go on to the box as usual.
        bool eventFilter(QObject* object, QEvent* event) override
        {
            if (auto* box = qobject_cast<QMessageBox*>(object); box && event->type() == QEvent::Show)
                QMetaObject::invokeMethod(
                    this,
                    [this, box = QPointer<QMessageBox>(box)] {
                        // The box may be gone before the queued call runs; the QPointer is then
                        // null and nothing is measured.
                        if (box)
                            m_placed(box);
                    },
                    Qt::QueuedConnection);
            return false;
        }

    private:
        std::function<void(QMessageBox*)> m_placed;
    };

    std::unique_ptr<MainWindowView> main;
};

TEST_F(PrivacyPromptPlacement, ClearOfTheGuidedStep)
{
    center->navigate(Pages::permissions);
    center->beginSetup(PermissionKey::screen());
    testsupport::settle();
    auto* guided = main->findChild<QWidget*>(PermissionsView::guidedName);
    ASSERT_NE(guided, nullptr);
    // The card itself is measured, as the guided widget around it may reach under the prompt
    // without covering what the person has to read.
    auto* card = guided->findChild<SheetCard*>();
    ASSERT_NE(card, nullptr);
    const QRect prompt = promptFrame(QStringLiteral("guided-step"));
    // An empty rectangle intersects nothing, so without this the next check would pass with no
    // prompt at all.
    ASSERT_FALSE(prompt.isEmpty()) << "the prompt was shown";
    EXPECT_FALSE(prompt.intersects(onScreen(card)))
        << "prompt " << prompt.x() << "," << prompt.y() << " " << prompt.width() << "x" << prompt.height()
        << ", card top " << onScreen(card).top();
    // Moving partly off the screen would also keep the prompt clear of the card, so it must lie
    // wholly inside the usable area.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(prompt));
}

TEST_F(PrivacyPromptPlacement, ClearOfTheAccessPromptOfAWaitingTool)
{
    // This tool needs Screen Recording, which is missing, so it is left waiting and the main
    // window shows the access prompt for it.
    center->perform(QStringLiteral("capture.text"));
    testsupport::settle();
    auto* waiting = main->findChild<AccessPromptView*>();
    ASSERT_NE(waiting, nullptr) << "the tool waits for Screen Recording";
    const QRect prompt = promptFrame(QStringLiteral("access-prompt"));
    ASSERT_FALSE(prompt.isEmpty());
    EXPECT_FALSE(prompt.intersects(onScreen(waiting->card())))
        << "prompt bottom " << prompt.bottom() << ", card top " << onScreen(waiting->card()).top();
}

} // namespace
