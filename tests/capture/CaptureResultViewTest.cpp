// The result window's content: copying once turns the button into "Copied" for good, Return
// presses it, "Translate" opens the translation panel and closing the panel ends translating; the
// window in light and dark at its least and a large size, nothing clipped. Set QUORVA_GALLERY_DIR
// to keep the images for a look.

#include "capture/CaptureResultView.h"

#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "platform/TranslationPanel.h"
#include "shell/kit/SoftButton.h"
#include "support/LayoutCheck.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Mode = plat::Appearance::Mode;

const QString text = QStringLiteral("Invoice number 4821\nPayment due on Friday");

// Each call makes a new presentation, so "Copied" or an open panel in one test cannot show up in
// another. The view and the test share that object, which lets a test follow and change the state
// directly.
CaptureResult result(bool translate = false)
{
    return {text, translate, std::make_shared<CapturePresentation>()};
}

// Gives null when no child has that name, and most callers use the result unchecked, so a renamed
// button ends the test with a crash.
SoftButton* button(const QWidget& view, const QString& name)
{
    return view.findChild<SoftButton*>(name);
}

TEST(CaptureResultView, CopyAllPutsTheTextOnThePasteboardAndStaysCopied)
{
    auto& pasteboard = plat::Sim::instance().pasteboard();
    // Starts with an image from elsewhere on the pasteboard. Had copying merely added text, the
    // image type would still be in the list checked below.
    pasteboard.copyFromAnotherApp({{{plat::Pasteboard::pngType, QByteArray("image")}}});
    CaptureResultView view(result());
    view.show();
    SoftButton* copy = button(view, CaptureResultView::copyName);
    EXPECT_EQ(copy->text(), "Copy all");
    EXPECT_EQ(copy->symbol(), "doc.on.doc");
    EXPECT_TRUE(copy->isProminent()) << "the window's default button";

    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(pasteboard.string(), text);
    EXPECT_EQ(pasteboard.types(), QStringList{plat::Pasteboard::textType}) << "cleared first";
    EXPECT_TRUE(view.result().state->copied());
    EXPECT_EQ(copy->text(), "Copied");
    EXPECT_EQ(copy->symbol(), "checkmark");

    // Replaces the text from outside, since otherwise a second click that did nothing would go
    // unnoticed.
    pasteboard.copyFromAnotherApp(QStringLiteral("later"));
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(pasteboard.string(), text) << "it copies again";
    EXPECT_EQ(copy->text(), "Copied");
}

TEST(CaptureResultView, ReturnPressesTheCopyButton)
{
    CaptureResultView view(result());
    view.show();
    view.activateWindow();
    // The key goes to the window and not to the button, so it works only while the copy button is
    // the window's default one.
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(plat::Sim::instance().pasteboard().string(), text);
    EXPECT_EQ(button(view, CaptureResultView::copyName)->text(), "Copied");
}

TEST(CaptureResultView, ACopyThePasteboardRefusesIsNotCalledCopied)
{
    // Makes the write fail before the click: the label has to follow the outcome of the copy, not
    // the click itself.
    plat::Sim::instance().pasteboard().setWritesFail(true);
    CaptureResultView view(result());
    view.show();
    QTest::mouseClick(button(view, CaptureResultView::copyName), Qt::LeftButton);
    EXPECT_FALSE(view.result().state->copied());
    EXPECT_EQ(button(view, CaptureResultView::copyName)->text(), "Copy all");
}

TEST(CaptureResultView, TranslateOpensThePanelUntilItCloses)
{
    CaptureResultView view(result());
    view.show();
    // The reference is valid as long as the view keeps its result, so the view must outlive its
    // use.
    CapturePresentation& state = *view.result().state;
    plat::Clock::advance(1);
    EXPECT_FALSE(state.translating()) << "a text window opens no panel by itself";
    SoftButton* translate = button(view, CaptureResultView::translateName);
    EXPECT_EQ(translate->symbol(), "translate");

    QTest::mouseClick(translate, Qt::LeftButton);
    EXPECT_TRUE(state.translating());
    plat::TranslationPanel* panel = view.translationPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    // Reads the text as a named property, so the test need not know which kind of widget shows it.
    EXPECT_EQ(panel->findChild<QWidget*>(plat::TranslationPanel::textName)->property("plainText").toString(), text);
    // The panel is a window with its own screen position, so the button's lower edge is converted
    // to global coordinates before the two are compared.
    EXPECT_GE(panel->y(), translate->mapToGlobal(QPoint(0, translate->height())).y()) << "below its button";

    QTest::mouseClick(panel->findChild<QPushButton*>(plat::TranslationPanel::doneName), Qt::LeftButton);
    EXPECT_FALSE(state.translating());
    // The closed panel is deleted later, and the view reports none only after that deletion has
    // been delivered.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.translationPanel(), nullptr);

    state.setTranslating(true); // bound both ways
    ASSERT_TRUE(view.translationPanel());
    // The last check runs before any deferred deletion, so the hidden panel still exists and can
    // be asked whether it is visible.
    state.setTranslating(false);
    EXPECT_FALSE(view.translationPanel()->isVisible());
}

TEST(CaptureResultView, TheTranslatePanelOpensOnceAfterTheWindowFirstAppears)
{
    CaptureResultView view(result(true));
    // Time that passes before the window appears must not use up the delay.
    plat::Clock::advance(1);
    EXPECT_FALSE(view.result().state->translating()) << "not before it appears";
    view.show();
    // Showing the window twice would start two delays if each showing counted. The second would
    // then open the panel again after the person closed it, which the last check looks for.
    view.hide();
    view.show();
    plat::Clock::advance(CapturePresentation::translateDelay);
    EXPECT_TRUE(view.result().state->translating());
    view.result().state->setTranslating(false); // the person closed the panel
    plat::Clock::advance(1);
    EXPECT_FALSE(view.result().state->translating()) << "one delay, not one per showing";
}

TEST(CaptureResultView, AGonePresentationOpensNothingLate)
{
    {
        // The inner block destroys the view while its delay is still pending.
        CaptureResultView view(result(true));
        view.show();
    }
    plat::Clock::advance(1); // the delay's context went with the window
    // With the view gone there is nothing left to ask for its panel, so the open windows are
    // searched by name.
    const auto panels = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(panels.begin(), panels.end(), [](QWidget* w) {
        return w->objectName() == plat::TranslationPanel::panelName && w->isVisible();
    }));
}

// One appearance, requested size and text to lay out.
struct LookCase {
    const char* name;
    Mode mode;
    QSize size;
    QString text;
};

void PrintTo(const LookCase& c, std::ostream* os)
{
    *os << c.name;
}

class CaptureResultGallery : public ::testing::TestWithParam<LookCase> {};

TEST_P(CaptureResultGallery, ShowsEverythingUnclipped)
{
    // Set before the view is built, so that its first layout already uses the colours of this
    // mode.
    plat::Appearance::shared().setSystem(GetParam().mode);
    CaptureResultView view({GetParam().text, false, std::make_shared<CapturePresentation>()});
    view.setWindowTitle(QStringLiteral("Captured text"));
    view.resize(GetParam().size);
    view.show();
    // Lets the pending layout and paint events run; sizes measured before that could be out of
    // date.
    QApplication::processEvents();
    // Takes the larger value in each direction, so a request for 200 by 100 must end at the
    // minimum size, while 1100 by 760 stays as asked.
    EXPECT_EQ(view.size(), GetParam().size.expandedTo(CaptureResultView::minimumContentSize));
    EXPECT_EQ(view.minimumSize(), CaptureResultView::minimumContentSize);
    // The images are only for people to look at; without the variable nothing is written and the
    // checks below are the same.
    if (const QString folder = qEnvironmentVariable("QUORVA_GALLERY_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        view.grab().save(QDir(folder).filePath(QStringLiteral("capture-result-%1.png").arg(GetParam().name)));
    }
    // Each fault is a line of text, so a failure lists them together instead of stopping at the
    // first.
    const QStringList faults = testsupport::layoutFaults(&view);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// Forty numbered lines, far more than the smallest window can show at once, so the text has to
// wrap and scroll without pushing the buttons out of view.
const QString longText = [] {
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines.append(QStringLiteral("Line %1 of a long recognised text that wraps inside the window").arg(i));
    return lines.join('\n');
}();

// The last row joins the longest text with a size below the minimum. Hyphens become underscores
// for the test names, while the image files keep the name as written.
INSTANTIATE_TEST_SUITE_P(Looks, CaptureResultGallery,
                         ::testing::Values(LookCase{"light-minimum", Mode::light, {340, 180}, text},
                                           LookCase{"dark-minimum", Mode::dark, {340, 180}, text},
                                           LookCase{"light-large", Mode::light, {1100, 760}, longText},
                                           LookCase{"dark-large", Mode::dark, {1100, 760}, longText},
                                           LookCase{"below-minimum", Mode::light, {200, 100}, longText}),
                         [](const auto& info) { return QString(info.param.name).replace('-', '_').toStdString(); });

} // namespace
