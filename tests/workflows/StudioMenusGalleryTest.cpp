// The studio's menus and the "Context Actions" page in light and dark, the page at the main
// window's smallest and a large size, before and after the user set it up: nothing cut, nothing
// outside what holds it, every symbol drawn. Set QUORVA_GALLERY_DIR to keep the images for a look.

#include "app/Pages.h"
#include "input/Chord.h"
#include "platform/MenuPresenter.h"
#include "platform/Paths.h"
#include "shell/DashboardView.h"
#include "shell/MainWindowView.h"
#include "shell/ShellFixture.h"
#include "shell/WindowLooks.h"
#include "support/LayoutCheck.h"
#include "workflows/SelectionCommand.h"
#include "workflows/StudioModule.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

using namespace shelltest;

namespace {

using Mode = plat::Appearance::Mode;

using Look = shelltest::WindowLook;
// The table of looks is shared with other window tests; each entry gives this suite a mode, a size
// and a name.
const auto& looks = shelltest::windowLooks;

// An empty result means the variable is unset, and callers then skip saving while their checks
// still run. Otherwise the folder is created on first use.
QString galleryFolder()
{
    const QString folder = qEnvironmentVariable("QUORVA_GALLERY_DIR");
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

class StudioMenusGallery : public ShellFixture, public ::testing::WithParamInterface<Look> {
protected:
    void SetUp() override
    {
        startCenter();
        // The override sits on the shared appearance object and not on the window, so it is set
        // before a test creates its widgets.
        plat::Appearance::shared().setOverride(GetParam().mode);
    }

    // Creates an empty file and returns its full path. The content does not matter here, only that
    // the path exists and has the right extension.
    QString file(const QString& name)
    {
        QDir().mkpath(plat::Paths::desktop());
        QFile out(plat::Paths::desktop() + u'/' + name);
        out.open(QIODevice::WriteOnly);
        return out.fileName();
    }

    void expectSound(QWidget* root, const QString& what)
    {
        // Pending layout and show events must run first, or the check would measure positions that
        // are not final.
        QApplication::processEvents();
        // The picture is thrown away: rendering makes Qt polish and lay out the whole tree, which
        // the fault check then reads.
        root->grab();
        const QStringList faults = testsupport::layoutFaults(root);
        EXPECT_TRUE(faults.isEmpty()) << what.toStdString() << ":\n  " << faults.join("\n  ").toStdString();
    }

    // The page, screen by screen down its scroll view.
    void keepPage(QWidget& window, const QString& what)
    {
        // The layout check comes before the folder test, so it runs whether or not pictures are
        // kept.
        expectSound(&window, what);
        const QString folder = galleryFolder();
        if (folder.isEmpty())
            return;
        auto* scroll = window.findChild<QScrollArea*>(DashboardView::scrollName);
        // In a helper this assertion ends only the helper; the calling test goes on with its next
        // step.
        ASSERT_NE(scroll, nullptr);
        const int height = scroll->widget()->height();
        // Steps by one viewport height. With a page of 1500 and a viewport of 600 the tops are 0,
        // 600 and 1200; the scroll bar clamps the last to 900, so the final picture overlaps the
        // one before it and no part is left out.
        for (int part = 0, top = 0; top < height; ++part, top += scroll->viewport()->height()) {
            scroll->verticalScrollBar()->setValue(top);
            QApplication::processEvents();
            window.grab().save(
                QDir(folder).filePath(QStringLiteral("%1-%2-%3.png").arg(what, GetParam().name).arg(part)));
        }
        // Back to the top, so the page looks the same to whatever the test does next.
        scroll->verticalScrollBar()->setValue(0);
    }

    // A menu as it pops up, and each of its submenus beside it.
    void keepMenu(const plat::MenuModel& model, const QString& what)
    {
        // The test owns the built menu. It is shown with `popup`, which returns at once, where
        // `exec` would wait for a choice.
        std::unique_ptr<QMenu> menu(plat::MenuPresenter::build(model));
        menu->popup(QPoint(40, 40));
        QApplication::processEvents();
        expectSound(menu.get(), what);
        for (const QAction* action : menu->actions()) {
            // Separators and entries that cannot be chosen carry no symbol by design; for the rest
            // a null icon means the symbol could not be drawn.
            if (action->isSeparator() || !action->isEnabled())
                continue;
            EXPECT_FALSE(action->icon().isNull()) << what.toStdString() << ": " << action->text().toStdString();
        }
        const QString folder = galleryFolder();
        if (!folder.isEmpty())
            menu->grab().save(QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(what, GetParam().name)));
        // Goes one level down: submenus get the layout check, but the icon check above covers only
        // the outer menu.
        for (const QAction* action : menu->actions())
            if (QMenu* sub = action->menu()) {
                sub->popup(menu->geometry().topRight());
                QApplication::processEvents();
                expectSound(sub, what + QStringLiteral(" submenu"));
                if (!folder.isEmpty())
                    sub->grab().save(QDir(folder).filePath(QStringLiteral("%1-sub-%2.png").arg(what, GetParam().name)));
                // Closed before the next one opens, so no two submenus are up together.
                sub->close();
            }
        menu->close();
    }
};

TEST_P(StudioMenusGallery, TheContextActionsPageBeforeAndAfterItWasSetUp)
{
    MainWindowView window(*center);
    // Takes the larger value in each direction, so a look smaller than the window allows is raised
    // to the minimum. The call is qualified to reach QWidget's own minimum size.
    const QSize size = GetParam().size.expandedTo(window.QWidget::minimumSize());
    window.resize(size);
    window.show();
    center->navigate(Pages::contextActions);
    keepPage(window, QStringLiteral("context-actions"));

    // Gives one tool a shortcut, so the second round also lays out a row with a chord in it. If
    // the assignment fails there is no set-up page to look at, hence the assertion.
    ASSERT_TRUE(center->bindings().assign(Chord{0, Chord::command | Chord::option}, QStringLiteral("studio.actions")));
    // Asks the center which permissions the tool still lacks and grants just those, so the list
    // need not be kept here.
    for (const PermissionKey& key : center->missing(entry(QStringLiteral("finder.menu"))))
        setState(key, PermissionState::granted);
    Pref::set(QStringLiteral("finder.menu"), true);
    // One group is hidden, so the page is checked with a switch in each position.
    Pref::set(QStringLiteral("context.hide.workflows"), true);
    // The page follows these changes through queued work; it must settle before the second round
    // measures it.
    testsupport::settle();
    keepPage(window, QStringLiteral("context-actions-set-up"));
}

TEST_P(StudioMenusGallery, TheFileAppAndTextMenus)
{
    StudioModule& studio = center->studio();
    plat::MenuModel images;
    images.addHeader(QStringLiteral("2 items"));
    studio.addFileActions(images, {file("a.png"), file("b.jpg")}, StudioModule::MenuForm::full);
    images.addSeparator();
    // Imitates the ending `presentFiles` adds, which `addFileActions` leaves to its caller. The
    // closure is empty because nothing is chosen in this test.
    StudioMenu::command(images, StudioModule::customizeTitle, QStringLiteral("slider.horizontal.3"), [] {});
    keepMenu(images, QStringLiteral("menu-files-images"));

    plat::MenuModel pdf;
    // A deliberately long title: it shows whether a wide header is cut or pushes the menu out of
    // shape.
    pdf.addHeader(QStringLiteral("Quarterly report for the board, final version, with notes"));
    studio.addFileActions(pdf, {file("Quarterly report for the board, final version, with notes.pdf")},
                          StudioModule::MenuForm::full);
    keepMenu(pdf, QStringLiteral("menu-files-pdf"));

    plat::MenuModel app;
    app.addHeader(QStringLiteral("Notes"));
    for (const char* id : {"studio.selection", "window.fill", "window.isolate", "studio.finder", "studio.shelf"}) {
        const Feature tool = entry(QString::fromUtf8(id));
        // The fourth argument is the lock: a tool that lacks a permission gets its longer title
        // and the lock symbol, so both forms can occur in one menu.
        StudioMenu::choice(app, tool.title, tool.symbol(), !center->missing(tool).empty(), [] {});
    }
    StudioMenu::command(app, QStringLiteral("Show in Audio Mixer"), QStringLiteral("slider.horizontal.3"), [] {});
    StudioMenu::command(app, QStringLiteral("Add to Untitled workspace"), QStringLiteral("rectangle.3.group"), [] {});
    keepMenu(app, QStringLiteral("menu-app"));

    plat::MenuModel text;
    text.addHeader(QStringLiteral("Selected text"));
    // The text is built to bring out every conversion: tabs for the table, addresses, a repeated
    // line and a space at the start.
    studio.addTextActions(text, QStringLiteral(" Name\tMail\nAnn\tann@example.com\nAnn\tann@example.com\n"));
    keepMenu(text, QStringLiteral("menu-text"));
}

// Runs both tests once for each look, with the look's name in the test's name and in the names of
// the saved pictures.
INSTANTIATE_TEST_SUITE_P(Looks, StudioMenusGallery, ::testing::ValuesIn(looks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
