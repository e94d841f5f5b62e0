// The device chooser as the user sees it, in light and dark: two labelled pop-ups under the title,
// nothing clipped. Set QUORVA_GALLERY_DIR to keep the images for a look.

#include "audio/AudioKeys.h"
#include "audio/AudioModule.h"
#include "platform/Appearance.h"
#include "platform/Dialogs.h"
#include "platform/Sim.h"
#include "support/LayoutCheck.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Mode = plat::Appearance::Mode;

// The parameter is the system appearance, so the same dialog is checked once in light and once in
// dark.
class AudioDevicesGallery : public ::testing::TestWithParam<Mode> {};

TEST_P(AudioDevicesGallery, ShowsBothRowsUnclipped)
{
    // Set before the dialog is built, so that its widgets are created under the appearance being
    // tested.
    plat::Appearance::shared().setSystem(GetParam());
    auto& audio = plat::Sim::instance().audio();
    audio.add({0, "ExternalHeadphones", "External Headphones"});
    audio.add({0, "StudioInterface", "Studio Display Microphone and Interface", false});
    AudioModule module;
    // The answer is queued first because run() asks for it while the dialog is up.
    plat::Sim::instance().dialogs().answerNext(QStringLiteral("Cancel"));
    module.run(AudioKeys::devices);
    ASSERT_EQ(plat::Sim::instance().dialogs().shown().size(), 1u);

    // The simulator answered the dialog without showing it, so a real message box is built here
    // from the alert it recorded, owned by this test.
    std::unique_ptr<QMessageBox> box(plat::Dialogs::makeAlert(plat::Sim::instance().dialogs().shown().back().alert));
    box->show();
    // Lets pending layout and paint events run, so that the image and the sizes below are final.
    QApplication::processEvents();
    const QImage image = box->grab().toImage();
    if (const QString folder = qEnvironmentVariable("QUORVA_GALLERY_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        image.save(
            QDir(folder).filePath(GetParam() == Mode::dark ? "audio-devices-dark.png" : "audio-devices-light.png"));
    }
    const QStringList faults = testsupport::layoutFaults(box.get());
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    for (int row = 0; row < 2; ++row) {
        const auto* popUp = box->findChild<QComboBox*>(plat::Dialogs::popUpRowName + QString::number(row));
        ASSERT_TRUE(popUp);
        EXPECT_TRUE(popUp->isVisible());
        // The size is fixed, however long a device name is.
        EXPECT_EQ(popUp->size(), QSize(280, 26));
    }
    EXPECT_EQ(box->findChild<QComboBox*>(plat::Dialogs::popUpRowName + "0")->currentText(), "MacBook Pro Speakers");
    QStringList labels;
    // A QMessageBox also has labels of its own that may be hidden, so only those on view count.
    for (const auto* label : box->findChildren<QLabel*>())
        if (label->isVisible())
            labels << label->text();
    EXPECT_TRUE(labels.contains("Output"));
    EXPECT_TRUE(labels.contains("Input"));
    box->close();
}

INSTANTIATE_TEST_SUITE_P(Looks, AudioDevicesGallery, ::testing::Values(Mode::light, Mode::dark),
                         [](const auto& info) { return info.param == Mode::dark ? "Dark" : "Light"; });

} // namespace
