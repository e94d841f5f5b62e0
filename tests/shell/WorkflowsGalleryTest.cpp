// The "Workflows" page in the main window, in light and dark at the smallest and a large size:
// the example library with a 5,000-file preview (while it is planned and once it is), two folder
// rules and three results. No text is cut and nothing lies outside what holds it. Set
// QUORVA_GALLERY_DIR to keep the images for a look.

#include "app/Pages.h"
#include "shell/DashboardView.h"
#include "shell/MainWindowView.h"
#include "shell/ShellFixture.h"
#include "shell/WindowLooks.h"
#include "shell/kit/DisclosureGroupView.h"
#include "support/FileFixtures.h"
#include "support/LayoutCheck.h"
#include "workflows/FolderJob.h"
#include "workflows/Receipt.h"
#include "workflows/StudioKeys.h"
#include "workflows/StudioModule.h"
#include "workflows/WorkshopPreviewView.h"
#include "workflows/WorkshopRulesView.h"
#include "workflows/WorkshopView.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>

using namespace shelltest;

namespace {

namespace files = testsupport::files;
using Mode = plat::Appearance::Mode;
using Op = Recipe::Operation;

using Look = shelltest::WindowLook;
// Binding a reference keeps the array type, so ValuesIn() at the end of the file can take the
// length from it. A plain pointer would lose the count.
const auto& looks = shelltest::windowLooks;

class WorkflowsGallery : public ShellFixture, public ::testing::WithParamInterface<Look> {
protected:
    // The rules must be in the preferences before startCenter(), which builds the center that
    // reads them.
    void SetUp() override
    {
        // Two stored rules: one in step with its workflow, one paused whose workflow was renamed since.
        const Recipe& photos = Recipe::examples().front();
        for (const char* folder : {"/Incoming", "/Finished", "/Scans", "/Scans done"})
            files::folder(files::root() + folder);
        FolderJob watching = FolderJob::make(QUrl::fromLocalFile(files::root() + "/Incoming"),
                                             QUrl::fromLocalFile(files::root() + "/Finished"), photos);
        // The copy keeps the id of the example and differs in the name alone. The paused rule
        // therefore still belongs to a known workflow, but under a name the library does not have.
        Recipe older = photos;
        older.name = QStringLiteral("Web images from the studio shoot");
        FolderJob paused = FolderJob::make(QUrl::fromLocalFile(files::root() + "/Scans"),
                                           QUrl::fromLocalFile(files::root() + "/Scans done"), older);
        paused.enabled = false;
        Pref::defaults().set(StudioKeys::jobs, FolderJob::encode({watching, paused}));
        startCenter();
        plat::Appearance::shared().setOverride(GetParam().mode);
    }

    Workshop& workshop() { return center->studio().workshop; }

    // The layout check runs on each call. Images are written just when the variable names a
    // folder, so a normal run ends at the early return.
    void keepPage(QWidget& window, const QString& what)
    {
        // Rendering the window once brings pending layouts and styles up to date before the
        // geometry is measured.
        QApplication::processEvents();
        window.grab();
        const QStringList faults = testsupport::layoutFaults(&window);
        EXPECT_TRUE(faults.isEmpty()) << what.toStdString() << ":\n  " << faults.join("\n  ").toStdString();
        const QString folder = qEnvironmentVariable("QUORVA_GALLERY_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        auto* scroll = window.findChild<QScrollArea*>(DashboardView::scrollName);
        const int height = scroll->widget()->height();
        // One image per viewport height, four at most. For a page 2500 high in a viewport of 1000,
        // top takes 0, 1000 and 2000. The scroll bar stops at its maximum of 1500, so the last
        // image overlaps the one before.
        for (int part = 0, top = 0; top < height && part < 4; ++part, top += scroll->viewport()->height()) {
            scroll->verticalScrollBar()->setValue(top);
            QApplication::processEvents();
            window.grab().save(QDir(folder).filePath(
                QStringLiteral("workflows-%1-%2-%3.png").arg(what, QString::fromLatin1(GetParam().name)).arg(part)));
        }
        // The next stage uses the same window and has to start from the top again.
        scroll->verticalScrollBar()->setValue(0);
    }

    Delivery::Receipt receipt(const QString& name, int files, int sheets)
    {
        Delivery::Receipt made;
        made.id = QUuid::createUuid();
        made.url = QUrl::fromLocalFile(files::root() + "/Exports/" + name);
        made.output.files = files;
        made.output.sheets = sheets;
        made.output.proofs = sheets > 0;
        // The fixed time keeps the text in the images equal from run to run.
        made.date = QDateTime(QDate(2026, 12, 19), QTime(9, 41));
        return made;
    }
};

TEST_P(WorkflowsGallery, TheLibraryAPreviewRulesAndResults)
{
    const QString input = files::root() + "/Shoot";
    // 5,000 files in all, the most a selection takes: two of them left out by the filter.
    for (int i = 0; i < 4998; ++i)
        files::write(input + QStringLiteral("/IMG_%1.txt").arg(i, 4, 10, QLatin1Char('0')), "x");
    // Neither name contains "IMG", so these two give the preview the exclusions that are required
    // and opened further down.
    files::write(input + "/notes.md", "x");
    files::write(input + "/contact sheet.pdf", "x");
    Recipe recipe;
    recipe.name = QStringLiteral("Rename the whole shoot for the client delivery");
    recipe.steps = {Op::select, Op::rename, Op::sort, Op::zip};
    recipe.contains = QStringLiteral("IMG");
    // Grouping by age is the setting that adds the archive days field to the step editors, so that
    // row is measured too.
    recipe.bucket = Recipe::Bucket::age;
    ASSERT_TRUE(workshop().select(recipe));
    for (const auto& [name, count, sheets] :
         {std::tuple{"Client delivery.zip", 5000, 0}, std::tuple{"Web images", 40, 2},
          std::tuple{"A folder with a rather long name for the export.zip", 1, 0}})
        workshop().record(receipt(name, count, sheets));
    workshop().setPanel(Workshop::buildPanel);

    MainWindowView window(*center);
    // MainWindowView has its own minimumSize, which hides the function of QWidget; hence the
    // qualified call. expandedTo() takes the larger width and the larger height, so a look cannot
    // ask for less than the window allows.
    window.resize(GetParam().size.expandedTo(window.QWidget::minimumSize()));
    window.show();
    center->navigate(Pages::workflows);
    testsupport::settle();
    auto* page = window.findChild<WorkshopView*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(workshop().attach({QUrl::fromLocalFile(input)}));
    workshop().preview();
    // No settle() between preview() and this call, so the page is taken without waiting for the
    // plan.
    keepPage(window, QStringLiteral("planning"));
    testsupport::settle();
    ASSERT_TRUE(workshop().plan()) << workshop().error().toStdString();
    // Pages count from zero: this is the second one, with rows before and after it, so both paging
    // buttons are in use.
    workshop().setPreviewPage(1);
    page->stepsGroup()->setExpanded(true);
    ASSERT_NE(page->preview(), nullptr);
    ASSERT_NE(page->preview()->exclusions(), nullptr);
    page->preview()->exclusions()->setExpanded(true);
    testsupport::settle();
    keepPage(window, QStringLiteral("build"));

    workshop().setPanel(Workshop::rulesPanel);
    // Opened groups put their contents into the layout that is measured next.
    for (auto* group : page->rules()->findChildren<DisclosureGroupView*>())
        group->setExpanded(true);
    testsupport::settle();
    keepPage(window, QStringLiteral("rules"));

    workshop().setPanel(Workshop::resultsPanel);
    // The error adds a notice to the page, so the results are measured together with it.
    workshop().setError(QStringLiteral("This location is outside Quorvantelis’s file access scope."));
    testsupport::settle();
    keepPage(window, QStringLiteral("results"));
}

// The name of the look ends the test name, as in ".../DarkLarge". GoogleTest wants these names
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Looks, WorkflowsGallery, ::testing::ValuesIn(looks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
