// The Finder rows' choosers as the user sees them, in light and dark: the favorites alert with its
// pop-up, the folder panel and the Option-right-click menu, nothing clipped. Set QUORVA_GALLERY_DIR to keep the images
// for a look.

#include "app/FileActionError.h"
#include "app/Pref.h"
#include "finder/FinderFamilies.h"
#include "finder/FinderKeys.h"
#include "finder/FinderModule.h"
#include "platform/Appearance.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/MenuModel.h"
#include "platform/MenuPresenter.h"
#include "platform/Sim.h"
#include "support/LayoutCheck.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Mode = plat::Appearance::Mode;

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

class FinderDialogsGallery : public ::testing::TestWithParam<Mode> {};

TEST_P(FinderDialogsGallery, FavoritesAlertShowsItsPopUpUnclipped)
{
    plat::Appearance::shared().setSystem(GetParam());
    Pref::set(FinderKeys::favorites, QStringList{QStringLiteral("/Users/me/Projects/Quarterly reports 2024"),
                                                 QStringLiteral("/Volumes/Archive")});
    FinderModule module;
    plat::Sim::instance().dialogs().answerNext(QStringLiteral("Cancel"));
    module.run(FinderKeys::favorites);
    ASSERT_EQ(plat::Sim::instance().dialogs().shown().size(), 1u);

    std::unique_ptr<QMessageBox> box(plat::Dialogs::makeAlert(plat::Sim::instance().dialogs().shown().back().alert));
    keep(box.get(), QStringLiteral("finder-favorites"), GetParam());
    const QStringList faults = testsupport::layoutFaults(box.get());
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    const auto* popUp = box->findChild<QComboBox*>(plat::Dialogs::popUpName);
    ASSERT_TRUE(popUp);
    EXPECT_TRUE(popUp->isVisible());
    EXPECT_EQ(popUp->size(), QSize(380, 26));
    EXPECT_EQ(popUp->count(), 3);
    box->close();
}

TEST_P(FinderDialogsGallery, FolderPanelOpens)
{
    plat::Appearance::shared().setSystem(GetParam());
    plat::OpenPanel panel;
    panel.message = QStringLiteral("Choose favorite destinations");
    panel.files = false;
    panel.folders = true;
    panel.multiple = true;
    std::unique_ptr<QFileDialog> dialog(plat::Dialogs::makeOpenDialog(panel));
    dialog->resize(760, 480);
    keep(dialog.get(), QStringLiteral("finder-folder-panel"), GetParam());
    EXPECT_EQ(dialog->windowTitle(), panel.message);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    dialog->close();
}

TEST_P(FinderDialogsGallery, ReportAndQuestionShowTheirTextUnclipped)
{
    plat::Appearance::shared().setSystem(GetParam());
    auto& dialogs = plat::Sim::instance().dialogs();
    dialogs.answerNext(QStringLiteral("Done"));
    FinderPrompts().report(QStringLiteral("1 matching sets"),
                           QStringLiteral("Matching set 1\n/Users/me/Desktop/IMG_0042.jpg\n/Users/me/Pictures/"
                                          "IMG_0042 copy.jpg\n\nUnique files\n/Users/me/Desktop/notes.txt"),
                           FinderPrompts::More::yes);
    dialogs.answerNext(QStringLiteral("Cancel"));
    FinderPrompts().input(QStringLiteral("Rename"), QStringLiteral("Enter a new name for the 3 selected items."),
                          QStringLiteral("Quarterly report"), QStringLiteral("Rename"));
    ASSERT_EQ(dialogs.shown().size(), 2u);

    const QStringList names{QStringLiteral("finder-report"), QStringLiteral("finder-question")};
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<QMessageBox> box(plat::Dialogs::makeAlert(dialogs.shown()[size_t(i)].alert));
        keep(box.get(), names[i], GetParam());
        const QStringList faults = testsupport::layoutFaults(box.get());
        EXPECT_TRUE(faults.isEmpty()) << names[i].toStdString() << ": " << faults.join('\n').toStdString();
        box->close();
    }
}

TEST_P(FinderDialogsGallery, FolderTaskDialogsShowTheirTextUnclipped)
{
    plat::Appearance::shared().setSystem(GetParam());
    auto& dialogs = plat::Sim::instance().dialogs();
    const QString folder = QStringLiteral("/Users/me/Documents/Projects/Quarterly reports 2024/Drafts and notes");
    dialogs.answerNext(QStringLiteral("Cancel"));
    FinderPrompts().pick(
        QStringLiteral("Move to favorite"),
        {QStringLiteral("/Users/me/Projects/Quarterly reports 2024"), QStringLiteral("/Volumes/Archive")},
        QStringLiteral("Continue"));
    dialogs.answerNext(QStringLiteral("Cancel"));
    FinderPrompts().input(QStringLiteral("New text file"), folder, QStringLiteral("Untitled.txt"),
                          QStringLiteral("Create"));
    dialogs.answerNext(QStringLiteral("OK"));
    FinderPrompts().showFailure(
        QStringLiteral("Paste text or image as a file"),
        std::make_exception_ptr(FileActionError(QStringLiteral("The clipboard changed. Try again."))));
    ASSERT_EQ(dialogs.shown().size(), 3u);

    const QStringList names{QStringLiteral("finder-favorite-chooser"), QStringLiteral("finder-new-file"),
                            QStringLiteral("finder-task-failure")};
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<QMessageBox> box(plat::Dialogs::makeAlert(dialogs.shown()[size_t(i)].alert));
        keep(box.get(), names[i], GetParam());
        const QStringList faults = testsupport::layoutFaults(box.get());
        EXPECT_TRUE(faults.isEmpty()) << names[i].toStdString() << ": " << faults.join('\n').toStdString();
        box->close();
    }
}

TEST_P(FinderDialogsGallery, ManageAndCopyTaskDialogsShowTheirTextUnclipped)
{
    plat::Appearance::shared().setSystem(GetParam());
    auto& dialogs = plat::Sim::instance().dialogs();
    QList<QUrl> items;
    for (int i = 1; i <= 10; ++i)
        items.append(QUrl::fromLocalFile(
            QStringLiteral("/Users/me/Documents/Projects/Quarterly reports 2024/Scan %1 of the signed copy.pdf")
                .arg(i)));
    FinderModule module;
    dialogs.answerNext(QStringLiteral("Cancel"));
    module.families().manage.modify(FinderManageTasks::Change::delete_, items);
    dialogs.answerNext(QStringLiteral("Cancel"));
    FinderPrompts().pick(QStringLiteral("Set folder tag color"), FinderManageTasks::labelColors,
                         QStringLiteral("Apply"));
    dialogs.answerNext(QStringLiteral("Cancel"));
    FinderPrompts().pick(QStringLiteral("Choose a checksum"), QVFiles::hashNames, QStringLiteral("Copy"));
    dialogs.answerNext(QStringLiteral("OK"));
    FinderPrompts().showFailure(
        QStringLiteral("Move to Trash"),
        std::make_exception_ptr(plat::FileError::locked(QStringLiteral("/Users/me/Documents/Contract signed.pdf"),
                                                        plat::FileError::Operation::trash,
                                                        QStringLiteral("/Users/me/Documents/Contract signed.pdf"))));
    ASSERT_EQ(dialogs.shown().size(), 4u);
    EXPECT_EQ(dialogs.shown()[0].alert.messageText, QStringLiteral("Delete permanently · 10 items?"));

    const QStringList names{QStringLiteral("finder-delete-confirmation"), QStringLiteral("finder-tag-color"),
                            QStringLiteral("finder-checksum"), QStringLiteral("finder-locked-failure")};
    for (int i = 0; i < 4; ++i) {
        std::unique_ptr<QMessageBox> box(plat::Dialogs::makeAlert(dialogs.shown()[size_t(i)].alert));
        keep(box.get(), names[i], GetParam());
        const QStringList faults = testsupport::layoutFaults(box.get());
        EXPECT_TRUE(faults.isEmpty()) << names[i].toStdString() << ": " << faults.join('\n').toStdString();
        box->close();
    }
}

TEST_P(FinderDialogsGallery, FinderMenuShowsItsHeaderAndSymbols)
{
    plat::Appearance::shared().setSystem(GetParam());
    Pref::set(FinderKeys::favorites, QStringList{QStringLiteral("/Users/me/Projects")});
    FinderModule module;
    module.families().organize.hold({QUrl::fromLocalFile(QStringLiteral("/Users/me/b.txt"))});
    const plat::MenuModel model = module.menu({QUrl::fromLocalFile(
        QStringLiteral("/Users/me/Quarterly report for the board, final version, with notes.pdf"))});
    std::unique_ptr<QMenu> menu(plat::MenuPresenter::build(model));
    keep(menu.get(), QStringLiteral("finder-menu"), GetParam());

    const QAction* header = menu->actions().value(0);
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->text().endsWith(QStringLiteral("…")));
    EXPECT_FALSE(header->isEnabled());
    EXPECT_TRUE(header->font().bold());
    for (const QAction* action : menu->actions())
        if (action != header && !action->isSeparator())
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
    for (const QAction* action : menu->actions())
        if (QMenu* sub = action->menu()) {
            sub->popup(menu->geometry().topRight());
            keep(sub, QStringLiteral("finder-menu-") + action->iconText().section(' ', 0, 0).toLower(), GetParam());
            sub->close();
        }
    menu->close();
}

INSTANTIATE_TEST_SUITE_P(Looks, FinderDialogsGallery, ::testing::Values(Mode::light, Mode::dark),
                         [](const auto& info) { return info.param == Mode::dark ? "Dark" : "Light"; });

} // namespace
