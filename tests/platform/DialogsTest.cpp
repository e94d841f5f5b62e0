/*
 * Builds real Qt alerts and file panels from plain descriptions and checks what a person would see
 * and get back. The layout tests take a box from `makeAlert`, show it, let events run and then
 * compare positions, so nothing waits for an answer. The sheet tests call the blocking `runAlert`
 * and `runOpenPanel` instead, so the action on the dialog has to be scheduled before the call. The
 * panel tests never show their dialogs; they read the filters, suffix and labels that the content
 * types lead to.
 */
#include "platform/Dialogs.h"
#include "platform/Sim.h"
#include "platform/UTType.h"
#include "support/LayoutCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Gives either two rows of pop-ups or a single one. The first pop-up preselects entry 1 in both
// forms ("Headphones" or "Glass"), so one check serves both, while the second row has -1 for its
// selection.
plat::Alert withAccessory(bool rows)
{
    plat::Alert alert;
    alert.messageText = QStringLiteral("Choose a sound");
    alert.informativeText = QStringLiteral("It plays when the shortcut is pressed.");
    alert.buttons = {{QStringLiteral("Assign"), {}}, {QStringLiteral("Cancel"), QStringLiteral("\x1b")}};
    if (rows)
        alert.popUpRows = {{{"Speakers", "Headphones"}, 1, {280, 26}, "Output"},
                           {{"Microphone"}, -1, {280, 26}, "Input"}};
    else
        alert.popUp = plat::AlertPopUp{{"Basso", "Glass"}, 1};
    return alert;
}

class RealAlert : public ::testing::TestWithParam<bool> {};

// The box lays its accessories out with its texts (which rebuild its layout when set) and shows
// them above its buttons.
TEST_P(RealAlert, ShowsItsPopUpsLaidOutAboveTheButtons)
{
    // The caller owns the box that `makeAlert` returns, so it is held in a unique_ptr.
    std::unique_ptr<QMessageBox> box(plat::Dialogs::makeAlert(withAccessory(GetParam())));
    box->show();
    // Showing only queues part of the layout work; positions are final once the pending events
    // have run.
    QApplication::processEvents();
    const QStringList faults = testsupport::layoutFaults(box.get());
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    const auto popUps = box->findChildren<QComboBox*>();
    ASSERT_EQ(popUps.size(), GetParam() ? 2 : 1);
    const auto* buttons = box->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    for (const QComboBox* popUp : popUps) {
        // A pop-up may sit inside another widget, so its position is mapped to the box. The button
        // box's geometry is already in those coordinates, and the two can be compared.
        const QRect at(popUp->mapTo(box.get(), QPoint(0, 0)), popUp->size());
        EXPECT_LT(at.bottom(), buttons->geometry().top()) << popUp->objectName().toStdString();
    }
    // Pop-ups in rows are found by a shared name plus their index, the single one by a name of its
    // own.
    const auto* first =
        box->findChild<QComboBox*>(GetParam() ? plat::Dialogs::popUpRowName + "0" : plat::Dialogs::popUpName);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->currentIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Accessories, RealAlert, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PopUpRows" : "OnePopUp"; });

// Two fields stack above the buttons, the first over the second, each with its placeholder.
TEST(RealAlertFields, TwoFieldsStackAboveTheButtons)
{
    plat::Alert alert;
    alert.messageText = QStringLiteral("Pin a Shortcut");
    alert.buttons = {{QStringLiteral("Add"), {}}, {QStringLiteral("Cancel"), {}}};
    alert.field = plat::AlertField{QString(), QString(), {360, 26}, QStringLiteral("Shortcut name")};
    alert.secondField = plat::AlertField{QString(), QString(), {360, 26}, QStringLiteral("Only in these apps")};
    std::unique_ptr<QMessageBox> box(plat::Dialogs::makeAlert(alert));
    box->show();
    QApplication::processEvents();
    const QStringList faults = testsupport::layoutFaults(box.get());
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    const auto* first = box->findChild<QLineEdit*>(plat::Dialogs::fieldName);
    const auto* second = box->findChild<QLineEdit*>(plat::Dialogs::secondFieldName);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->placeholderText(), QStringLiteral("Shortcut name"));
    EXPECT_EQ(second->placeholderText(), QStringLiteral("Only in these apps"));
    const auto* buttons = box->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    const int firstBottom = first->mapTo(box.get(), QPoint(0, first->height())).y();
    const int secondTop = second->mapTo(box.get(), QPoint(0, 0)).y();
    // The fields may touch but not overlap: the first one's lower edge is at or above the second
    // one's top.
    EXPECT_LE(firstBottom, secondTop);
    EXPECT_LT(second->mapTo(box.get(), QPoint(0, second->height())).y(), buttons->geometry().top());
}

// Checkboxes stack in order, leading-aligned and 10 points apart, above the buttons, each as asked.
TEST(RealAlertCheckboxes, StackInOrderAboveTheButtons)
{
    plat::Alert alert;
    alert.messageText = QStringLiteral("Low Power Mode");
    alert.buttons = {{QStringLiteral("Apply changes"), {}}, {QStringLiteral("Cancel"), {}}};
    alert.checkboxes = {{QStringLiteral("Battery  ·  Currently off"), false},
                        {QStringLiteral("Power adapter  ·  Currently on"), true}};
    std::unique_ptr<QMessageBox> box(plat::Dialogs::makeAlert(alert));
    box->show();
    QApplication::processEvents();
    const QStringList faults = testsupport::layoutFaults(box.get());
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    const auto* first = box->findChild<QCheckBox*>(plat::Dialogs::checkboxName + "0");
    const auto* second = box->findChild<QCheckBox*>(plat::Dialogs::checkboxName + "1");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text(), alert.checkboxes[0].title);
    EXPECT_FALSE(first->isChecked());
    EXPECT_TRUE(second->isChecked());
    const QPoint firstAt = first->mapTo(box.get(), QPoint(0, 0));
    const QPoint secondAt = second->mapTo(box.get(), QPoint(0, 0));
    EXPECT_EQ(firstAt.x(), secondAt.x());
    // The gap runs from the first box's lower edge to the second one's top, so it holds whatever
    // height the style gives a checkbox.
    EXPECT_EQ(secondAt.y() - (firstAt.y() + first->height()), 10);
    // This is the object name QMessageBox gives its main text label. The label's left edge is the
    // line the checkboxes have to follow.
    const auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_TRUE(message);
    EXPECT_EQ(firstAt.x(), message->mapTo(box.get(), QPoint(0, 0)).x()) << "under the text, not the icon";
    const auto* buttons = box->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    EXPECT_LT(secondAt.y() + second->height(), buttons->geometry().top());
}

// An alert or an open panel on a window is a sheet on it: a child of that window, blocking only
// it; the answer comes back as from an app-wide one. When the window goes, it takes the sheet along
// and the answer is none.
class RealSheet : public ::testing::Test {
protected:
    // With scripting off, the dialogs really open and run their own event loop. The simulator is
    // one shared instance, so TearDown has to switch scripting back on for the tests that follow.
    void SetUp() override { plat::Sim::instance().setScripted(false); }
    void TearDown() override { plat::Sim::instance().setScripted(true); }

    // Runs `look` on the modal dialog once it is open.
    static void whenOpen(std::function<void(QDialog&)> look)
    {
        // Call this before the blocking run: the zero timer can only fire inside the dialog's own
        // event loop, when the dialog is the active modal widget. `look` is captured by copy
        // because `whenOpen` has long returned by then.
        QTimer::singleShot(0, [look] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            look(*dialog);
        });
    }
};

TEST_F(RealSheet, AnAlertOnAWindowIsWindowModalOverIt)
{
    QWidget window;
    auto* inside = new QWidget(&window);
    plat::Alert alert;
    alert.messageText = QStringLiteral("Remove this shelf?");
    // The "\r" key makes Cancel the default button, which the check inside the dialog then clicks.
    alert.buttons = {{QStringLiteral("Remove"), {}}, {QStringLiteral("Cancel"), QStringLiteral("\r")}};
    alert.sheetOn = inside; // any widget of the window names it
    whenOpen([&](QDialog& dialog) {
        EXPECT_EQ(dialog.parentWidget(), &window);
        EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
        auto& box = static_cast<QMessageBox&>(dialog);
        ASSERT_TRUE(box.defaultButton());
        box.defaultButton()->click();
    });
    // The answer is the button's index in `alert.buttons`: Remove is 0 and Cancel is 1.
    EXPECT_EQ(plat::Dialogs::runAlert(alert), 1);
    // The window outlives the sheet here, so a box that was not deleted after its answer would
    // still be among its children.
    EXPECT_TRUE(window.findChildren<QMessageBox*>().isEmpty());
}

TEST_F(RealSheet, AnOpenPanelOnAWindowThatGoesAwayAnswersNone)
{
    // Held by pointer so the window can be destroyed while its panel is still open.
    auto window = std::make_unique<QWidget>();
    plat::OpenPanel panel;
    panel.bringAppForward = false;
    panel.sheetOn = window.get();
    whenOpen([&](QDialog& dialog) {
        EXPECT_EQ(dialog.parentWidget(), window.get());
        EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
        EXPECT_TRUE(qobject_cast<QFileDialog*>(&dialog));
        // Destroys the panel too, as it is the window's child. `dialog` refers to nothing after
        // this, so it must stay the last step.
        window.reset();
    });
    EXPECT_EQ(plat::Dialogs::runOpenPanel(panel), std::nullopt);
}

TEST(RealPanels, AnOpenPanelListsOnlyFilesOfItsTypes)
{
    plat::OpenPanel panel;
    // Five known types give seven patterns, since JPEG and TIFF have two extensions each. The
    // unknown type adds none and does not spoil the filter.
    panel.contentTypes = {plat::UTType::png,  plat::UTType::jpeg, plat::UTType::tiff,
                          plat::UTType::heic, plat::UTType::webp, QStringLiteral("public.unknown")};
    panel.prompt = QStringLiteral("Add below");
    std::unique_ptr<QFileDialog> dialog(plat::Dialogs::makeOpenDialog(panel));
    EXPECT_EQ(dialog->nameFilters(), QStringList{"Allowed files (*.png *.jpg *.jpeg *.tiff *.tif *.heic *.webp)"});
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Add below");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);

    // No types means no restriction: there is still one filter, but it no longer names particular
    // extensions.
    panel.contentTypes = {};
    dialog.reset(plat::Dialogs::makeOpenDialog(panel));
    EXPECT_EQ(dialog->nameFilters().size(), 1);
    EXPECT_FALSE(dialog->nameFilters().front().contains("*.png")) << "any file";
}

TEST(RealPanels, ASavePanelWithOneTypeOffersItAlone)
{
    plat::SavePanel panel;
    panel.fileName = QStringLiteral("Screenshot.jpg");
    // A single type names the filter itself, in place of "Allowed files". Its first extension
    // becomes the default suffix, so JPEG with jpg and jpeg gives "jpg".
    panel.contentTypes = {plat::UTType::jpeg};
    std::unique_ptr<QFileDialog> dialog(plat::Dialogs::makeSaveDialog(panel));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->nameFilters(), QStringList{"JPEG (*.jpg *.jpeg)"});
    EXPECT_EQ(dialog->defaultSuffix(), "jpg");

    panel.contentTypes = {plat::UTType::png};
    dialog.reset(plat::Dialogs::makeSaveDialog(panel));
    EXPECT_EQ(dialog->nameFilters(), QStringList{"PNG (*.png)"});
    EXPECT_EQ(dialog->defaultSuffix(), "png");
}

TEST(ContentTypes, ImageTypesNameTheirExtensions)
{
    EXPECT_EQ(plat::UTType::extensions(plat::UTType::webp), QStringList{"webp"});
    EXPECT_EQ(plat::UTType::extensions(plat::UTType::heic), QStringList{"heic"});
    EXPECT_EQ(plat::UTType::shortName(plat::UTType::tiff), "TIFF");
    // A type without known extensions gives empty results rather than a guess, so callers have to
    // allow for an empty list and an empty name.
    EXPECT_TRUE(plat::UTType::extensions(QStringLiteral("public.movie")).isEmpty());
    EXPECT_TRUE(plat::UTType::shortName(QStringLiteral("public.movie")).isEmpty());
}

} // namespace
