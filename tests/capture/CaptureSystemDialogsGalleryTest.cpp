// The system actions' own dialogs as the user sees them, in light and dark: the hardware accent and
// Maps language choosers with their pop-up, and the Low Power Mode review with a checkbox for each
// power source the Mac reports, nothing clipped. Set QUORVA_GALLERY_DIR to keep the images for a
// look.

#include "capture/CaptureSystem.h"

#include "platform/Appearance.h"
#include "platform/Dialogs.h"
#include "platform/Power.h"
#include "platform/Sim.h"
#include "support/LayoutCheck.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Mode = plat::Appearance::Mode;

// Shows the widget and runs the event loop so that the layout is final. The geometry and
// visibility checks in the tests come after this call for that reason. An image is written only
// when the folder variable is set, under a name such as "capture-low-power-dark.png".
void keep(QWidget* widget, const QString& name, Mode mode)
{
    widget->show();
    QApplication::processEvents();
    const QImage image = widget->grab().toImage();
    if (const QString folder = qEnvironmentVariable("QUORVA_GALLERY_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        image.save(QDir(folder).filePath(name + (mode == Mode::dark ? "-dark.png" : "-light.png")));
    }
}

// The alert the action showed last, built as the person sees it.
std::unique_ptr<QMessageBox> shownAlert()
{
    // The recorded alert is data, so a fresh message box is built from it and owned by the caller.
    // The result is null if nothing was shown, which the tests check before using it.
    const auto& shown = plat::Sim::instance().dialogs().shown();
    return std::unique_ptr<QMessageBox>(shown.empty() ? nullptr : plat::Dialogs::makeAlert(shown.back().alert));
}

// Lists all layout faults in one message and lets the test go on, so one run shows everything that
// is wrong.
void expectSound(QWidget* box, const QString& name)
{
    const QStringList faults = testsupport::layoutFaults(box);
    EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ": " << faults.join('\n').toStdString();
}

// The parameter is the appearance, so the tests run once in light and once in dark.
class CaptureSystemDialogsGallery : public ::testing::TestWithParam<Mode> {};

struct Chooser {
    const char* id;
    const char* name;
    const char* message;
};

// Each chooser is run and cancelled, then rebuilt from its recorded alert and measured twice:
// closed inside the dialog, and with its list open.
TEST_P(CaptureSystemDialogsGallery, ChoosersShowTheirPopUpUnclipped)
{
    // Set before the dialogs are built, so that they are made in the appearance being tested.
    plat::Appearance::shared().setSystem(GetParam());
    for (const Chooser& chooser : {Chooser{"system.accent", "capture-hardware-accent", "Hardware accent"},
                                   Chooser{"apple.maps", "capture-maps-language", "Maps language"}}) {
        const QString name = QString::fromLatin1(chooser.name);
        SCOPED_TRACE(name.toStdString());
        // Queued before the action runs, because the dialog is answered inside that call. Cancel
        // makes sure nothing is applied.
        plat::Sim::instance().dialogs().answerNext(QStringLiteral("Cancel"));
        CaptureSystem::run(QString::fromLatin1(chooser.id));
        std::unique_ptr<QMessageBox> box = shownAlert();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), QString::fromUtf8(chooser.message));
        keep(box.get(), name, GetParam());
        expectSound(box.get(), name);

        auto* popUp = box->findChild<QComboBox*>(plat::Dialogs::popUpName);
        ASSERT_TRUE(popUp);
        EXPECT_TRUE(popUp->isVisible());
        // The same 280 by 26 that CaptureSystemTest expects in the accent alert's data, here
        // measured on the real widget.
        EXPECT_EQ(popUp->size(), QSize(280, 26));
        EXPECT_EQ(popUp->currentIndex(), 0);
        EXPECT_GT(popUp->count(), 1);
        // The open list shows every option whole: the widest fits beside the list's margins.
        popUp->showPopup();
        QApplication::processEvents();
        QAbstractItemView* list = popUp->view();
        ASSERT_TRUE(list->isVisible());
        int widest = 0;
        for (int i = 0; i < popUp->count(); ++i)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(popUp->itemText(i)));
        // Keeps 8 pixels of the list free for its margins: a viewport 280 wide allows text up to
        // 272.
        EXPECT_LE(widest, list->viewport()->width() - 8) << "an option is cut in the open list";
        // The open list lives in a window of its own, so an image of the dialog would not include
        // it.
        keep(list->window(), name + QStringLiteral("-list"), GetParam());
        popUp->hidePopup();
        box->close();
    }
}

// The titles stand in the same order as the sources, because rows and titles are compared by
// index.
struct PowerCase {
    const char* name;
    std::vector<plat::Power::Source> sources;
    QStringList titles;
};

// Covers a Mac with battery and adapter, which gives two rows, and one with an adapter alone,
// which gives a single row and no battery line.
TEST_P(CaptureSystemDialogsGallery, LowPowerReviewShowsEachSourceWhole)
{
    plat::Appearance::shared().setSystem(GetParam());
    const std::vector<PowerCase> cases = {
        {"capture-low-power",
         {{plat::Power::batteryPower, false}, {plat::Power::acPower, true}},
         {QStringLiteral("Battery  ·  Currently off"), QStringLiteral("Power adapter  ·  Currently on")}},
        {"capture-low-power-desktop",
         {{plat::Power::acPower, false}},
         {QStringLiteral("Power adapter  ·  Currently off")}},
    };
    for (const PowerCase& power : cases) {
        const QString name = QString::fromLatin1(power.name);
        SCOPED_TRACE(name.toStdString());
        // The review builds its rows from these sources, so they must be set before the action
        // runs.
        plat::Sim::instance().power().setSources(power.sources);
        plat::Sim::instance().dialogs().answerNext(QStringLiteral("Cancel"));
        CaptureSystem::run(QStringLiteral("toggles.low"));
        std::unique_ptr<QMessageBox> box = shownAlert();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), QStringLiteral("Low Power Mode"));
        keep(box.get(), name, GetParam());
        expectSound(box.get(), name);

        QList<QCheckBox*> checks;
        // The checkboxes are named by a shared prefix and an index from 0. The loop stops at the
        // first index not found, so a gap in the numbering would show up as a wrong count below.
        for (int i = 0; auto* check = box->findChild<QCheckBox*>(plat::Dialogs::checkboxName + QString::number(i)); ++i)
            checks.append(check);
        // Must stop the test on a mismatch, since the loop below uses the same index for both
        // lists.
        ASSERT_EQ(checks.size(), power.titles.size());
        for (int i = 0; i < checks.size(); ++i) {
            EXPECT_TRUE(checks[i]->isVisible());
            EXPECT_EQ(checks[i]->text(), power.titles[i]);
            // The expected state is read from the title: "Currently on" ends in "on", while
            // "Currently off" does not.
            EXPECT_EQ(checks[i]->isChecked(), power.titles[i].endsWith(QStringLiteral("on")));
            EXPECT_GE(checks[i]->width(), checks[i]->sizeHint().width()) << "the row's title is cut";
            if (i > 0) {
                EXPECT_EQ(checks[i]->x(), checks[0]->x()) << "leading-aligned";
                // QRect::bottom() is the last row inside the box, so 1 is added to reach the edge.
                // A box from y 0 with height 16 has bottom 15, and the next may start at 26 or
                // lower.
                EXPECT_GE(checks[i]->y(), checks[i - 1]->geometry().bottom() + 1 + 10) << "10 points apart";
            }
        }
        // The rows sit under the text, leading-aligned with it, inside the alert.
        const QRect rows = checks.front()->parentWidget()->geometry();
        EXPECT_TRUE(box->rect().contains(rows));
        // This is the object name Qt gives the informative text inside a QMessageBox.
        const auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_TRUE(text);
        // The checkbox and the label may have different parents, so both left edges are mapped
        // into the dialog before they are compared.
        EXPECT_EQ(checks.front()->mapTo(box.get(), QPoint(0, 0)).x(), text->mapTo(box.get(), QPoint(0, 0)).x());
        EXPECT_GT(rows.top(), text->geometry().bottom());
        box->close();
    }
}

// Gives the cases readable endings, Dark and Light, in place of parameter numbers.
INSTANTIATE_TEST_SUITE_P(Looks, CaptureSystemDialogsGallery, ::testing::Values(Mode::light, Mode::dark),
                         [](const auto& info) { return info.param == Mode::dark ? "Dark" : "Light"; });

} // namespace
