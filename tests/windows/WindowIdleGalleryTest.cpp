// The inactivity rules dialog as the user sees it, in light and dark: the application and action
// rows, the minutes field with its label, nothing clipped; choosing an application in the real box
// fills the action and the minutes from its rule. Set QUORVA_GALLERY_DIR to keep the images.

#include "app/Pref.h"
#include "platform/Appearance.h"
#include "platform/Dialogs.h"
#include "platform/Sim.h"
#include "support/LayoutCheck.h"
#include "support/QtPrinters.h"
#include "windows/WindowIdle.h"
#include "windows/WindowKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Mode = plat::Appearance::Mode;

class WindowIdleGallery : public ::testing::TestWithParam<Mode> {};

// The dialog is first run through the simulation, which records its alert, and a real message box
// is then built from that record, so what is measured is the content WindowIdle produced.
TEST_P(WindowIdleGallery, ShowsTheRulesDialogUnclippedAndFollowsTheChosenApplication)
{
    plat::Appearance::shared().setSystem(GetParam());
    auto& sim = plat::Sim::instance();
    sim.workspace().launch("com.example.TextEdit", "TextEdit");
    // A second application without a rule, sorted before TextEdit, so the box opens on an entry
    // with proposed values.
    sim.workspace().bringToFront(sim.workspace().launch("com.example.Front", "Front"));
    Pref::set(WindowKeys::appsRules, *WindowIdleRuleCoding::encode({{"com.example.TextEdit", {"TextEdit", 30, true}}}));
    WindowIdle idle;
    idle.refresh();
    // Must be queued before configure(), which asks for the answer while it runs.
    sim.dialogs().answerNextClosed();
    idle.configure();
    ASSERT_FALSE(sim.dialogs().shown().empty());

    std::unique_ptr<QMessageBox> box(plat::Dialogs::makeAlert(sim.dialogs().shown().back().alert));
    box->show();
    // Lets Qt process the pending show and layout events before the image and the measurements are
    // taken.
    QApplication::processEvents();
    if (const QString folder = qEnvironmentVariable("QUORVA_GALLERY_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        box->grab().toImage().save(
            QDir(folder).filePath(GetParam() == Mode::dark ? "idle-rules-dark.png" : "idle-rules-light.png"));
    }
    const QStringList faults = testsupport::layoutFaults(box.get());
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

    // The pop-up rows are found by a common name plus their index: 0 is the application, 1 the
    // action.
    auto* apps = box->findChild<QComboBox*>(plat::Dialogs::popUpRowName + "0");
    auto* actions = box->findChild<QComboBox*>(plat::Dialogs::popUpRowName + "1");
    auto* field = box->findChild<QLineEdit*>(plat::Dialogs::fieldName);
    ASSERT_TRUE(apps && actions && field);
    EXPECT_TRUE(field->isVisible());
    // The entry chosen at first, Front, has no rule, so the field shows the proposed ten minutes.
    EXPECT_EQ(field->text(), "10");
    // Index 1 is TextEdit; its stored rule, 30 minutes and quitting, must replace both values
    // through the box's own signals.
    apps->setCurrentIndex(1);
    EXPECT_EQ(field->text(), "30");
    EXPECT_EQ(actions->currentText(), "Quit normally");
    bool labelled = false;
    for (const auto* label : box->findChildren<QLabel*>())
        labelled = labelled || (label->isVisible() && label->text() == "minutes in the background (1–1440)");
    EXPECT_TRUE(labelled);
    box->close();
    // The simulation is one shared instance, so the launched applications are cleared before the
    // other appearance runs.
    sim.reset();
}

INSTANTIATE_TEST_SUITE_P(Looks, WindowIdleGallery, ::testing::Values(Mode::light, Mode::dark),
                         [](const auto& info) { return info.param == Mode::dark ? "Dark" : "Light"; });

} // namespace
