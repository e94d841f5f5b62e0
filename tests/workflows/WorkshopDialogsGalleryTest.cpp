// The workflow tool's alerts as the user sees them, in light and dark: the rename field, the
// confirmations of removing, switching away from unsaved edits and undoing, the folder rule's
// confirmations with long paths and step lists, and the scope alert; nothing clipped. Set
// QUORVA_GALLERY_DIR to keep the images for a look.

#include "app/Pref.h"
#include "platform/Appearance.h"
#include "platform/Dialogs.h"
#include "platform/Sim.h"
#include "support/FileFixtures.h"
#include "support/LayoutCheck.h"
#include "support/Settle.h"
#include "workflows/StudioPicker.h"
#include "workflows/Workshop.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Mode = plat::Appearance::Mode;
namespace files = testsupport::files;

// Showing the widget is part of the check: renderShown measures the layout after this returns,
// while the box is still open. The image is grabbed on every call but saved just when the variable
// names a folder.
void keep(QWidget* widget, const QString& name, Mode mode)
{
    widget->show();
    // Lets the pending layout and paint events run, so the grab sees the finished box.
    QApplication::processEvents();
    const QImage image = widget->grab().toImage();
    if (const QString folder = qEnvironmentVariable("QUORVA_GALLERY_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        // The suffix keeps the two runs apart: "workflow-rename" becomes workflow-rename-light.png
        // in one and workflow-rename-dark.png in the other.
        image.save(QDir(folder).filePath(name + (mode == Mode::dark ? "-dark.png" : "-light.png")));
    }
}

// Renders every alert shown so far, from the first one not yet rendered.
void renderShown(const QStringList& names, Mode mode)
{
    const auto& shown = plat::Sim::instance().dialogs().shown();
    // Names and alerts are paired by position, so the counts must agree before the loop indexes
    // both. A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(shown.size(), size_t(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        // Builds a fresh box from the recorded alert; the pointer owns it and frees it at the end
        // of the round.
        std::unique_ptr<QMessageBox> box(plat::Dialogs::makeAlert(shown[size_t(i)].alert));
        keep(box.get(), names[i], mode);
        const QStringList faults = testsupport::layoutFaults(box.get());
        EXPECT_TRUE(faults.isEmpty()) << names[i].toStdString() << ": " << faults.join('\n').toStdString();
        box->close();
    }
}

// The parameter is the appearance, so each test body runs once in light and once in dark.
class WorkshopDialogsGallery : public ::testing::TestWithParam<Mode> {};

TEST_P(WorkshopDialogsGallery, LibraryAlertsShowTheirTextUnclipped)
{
    plat::Appearance::shared().setSystem(GetParam());
    auto& dialogs = plat::Sim::instance().dialogs();
    dialogs.reset();
    Workshop workshop;
    // Cancelling keeps the workflow as saved, which the next step needs: remove asks nothing while
    // the editor holds unsaved changes.
    dialogs.answerNext(QStringLiteral("Cancel"));
    workshop.rename();
    dialogs.answerNext(QStringLiteral("Cancel"));
    workshop.remove();
    // The duplicate exists in the editor alone. That unsaved copy is what makes the select below
    // raise the discard question.
    workshop.duplicate();
    dialogs.answerNext(QStringLiteral("Cancel"));
    workshop.select(workshop.recipes().front());
    StudioPicker::scopeAlert();
    // The names follow the order of the calls above; moving a call means moving its name.
    renderShown({QStringLiteral("workflow-rename"), QStringLiteral("workflow-remove"),
                 QStringLiteral("workflow-discard"), QStringLiteral("workflow-scope")},
                GetParam());

    // The rename field is the named size and holds the name.
    std::unique_ptr<QMessageBox> box(plat::Dialogs::makeAlert(dialogs.shown().front().alert));
    // The field gets its real size once the box is shown and its events have run, so both steps
    // come before the measurement.
    box->show();
    QApplication::processEvents();
    const auto* field = box->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->size(), QSize(280, 24));
    EXPECT_EQ(field->text(), workshop.recipes().front().name);
    box->close();
}

TEST_P(WorkshopDialogsGallery, FolderRuleConfirmationsShowTheirTextUnclipped)
{
    plat::Appearance::shared().setSystem(GetParam());
    auto& dialogs = plat::Sim::instance().dialogs();
    dialogs.reset();
    const QString source = files::root() + "/Studio work/Incoming photographs from the shoot";
    const QString output = files::root() + "/Studio work/Finished copies for the client";
    files::folder(source);
    files::folder(output);
    Workshop workshop;
    Recipe recipe = workshop.recipes().front();
    workshop.setEdit(recipe);
    // Choices are used in the order they are queued: first the folder to watch, then the folder
    // for results.
    dialogs.chooseNext({source});
    dialogs.chooseNext({output});
    dialogs.answerNext(QStringLiteral("Enable rule"));
    workshop.addJob();
    testsupport::settle();
    ASSERT_EQ(workshop.jobs().size(), 1u);
    // The recipe keeps its id, so save replaces the workflow in place. The rule was made from the
    // version without zip, which gives updateJob a difference to confirm.
    recipe.steps.insert(Recipe::Operation::zip);
    workshop.setEdit(recipe);
    workshop.save();
    dialogs.answerNext(QStringLiteral("Cancel"));
    workshop.updateJob(workshop.jobs().front());
    workshop.stop();
    renderShown({QStringLiteral("folder-rule-add"), QStringLiteral("folder-rule-update")}, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Looks, WorkshopDialogsGallery, ::testing::Values(Mode::light, Mode::dark),
                         [](const auto& info) { return info.param == Mode::dark ? "Dark" : "Light"; });

} // namespace
