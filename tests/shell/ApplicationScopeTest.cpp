// The application-list editor: what it reads from the stored text, what it shows, and what the
// chooser and the remove buttons write back.

#include "shell/ApplicationScope.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Plist.h"
#include "shell/ApplicationScopeView.h"
#include "shell/ShellFixture.h"
#include "shell/ToolRowsView.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace shelltest;

namespace {

const PermissionKey ax = PermissionKey::accessibility();
// Tests write the list under this key, and entry(redApps) looks up the tool whose editor is shown,
// so both must use the same id.
const QString redApps = QStringLiteral("window.redApps");

// One parse case: the raw preference text and the list it must turn into. The name becomes part of
// the GoogleTest name, so it has to be unique and free of spaces and dashes.
struct Stored {
    const char* name;
    QString text;
    QStringList names;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the same namespace
// as Stored. Without it a failure would print the raw bytes of the row.
void PrintTo(const Stored& row, std::ostream* os)
{
    *os << row.name;
}

class StoredText : public ::testing::TestWithParam<Stored> {};

TEST_P(StoredText, ListsTheTrimmedNonEmptyEntriesInOrder)
{
    // The text "  com.a.One ,, Preview\n" splits at its commas into three pieces. The middle one
    // is empty and dropped, and the others lose their outer spaces and line break, leaving
    // com.a.One and Preview.
    EXPECT_EQ(ApplicationScope::parse(GetParam().text), GetParam().names);
}

// Bundle ids and typed names go through the same rule, and parse does not resolve either. Text
// with nothing but commas and blanks gives the same empty list as an unset preference.
INSTANTIATE_TEST_SUITE_P(
    Forms, StoredText,
    ::testing::Values(Stored{"unset", "", {}}, Stored{"commasOnly", " , ,", {}},
                      Stored{"bundleIds", "com.apple.Safari, com.apple.mail", {"com.apple.Safari", "com.apple.mail"}},
                      Stored{"typedNames", "Mail,Safari", {"Mail", "Safari"}},
                      Stored{"blanksAndEmptyPiece", "  com.a.One ,, Preview\n", {"com.a.One", "Preview"}},
                      Stored{"mixed", "\tMail ,com.apple.Safari", {"Mail", "com.apple.Safari"}}),
    [](const auto& info) { return std::string(info.param.name); });

class ApplicationScopeEditor : public ShellFixture {
protected:
    void SetUp() override
    {
        // Both applications and the granted permission are in place before startCenter(), so the
        // center starts up with them. Mail is deliberately not installed, which lets the tests use
        // it as a name that was only typed.
        plat::Sim::instance().workspace().install(QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"));
        plat::Sim::instance().workspace().install(QStringLiteral("com.example.Editor"), QStringLiteral("Editor"));
        states.insert(ax, PermissionState::granted);
        startCenter();
    }

    // A bundle folder whose information list names `identifier` (none: no identifier at all).
    QString bundle(const QString& name, const std::optional<QString>& identifier)
    {
        const QString path = QDir(folder.path()).filePath(name + QStringLiteral(".app"));
        // Making the inner folder also creates Contents, which must exist before Info.plist can be
        // opened for writing.
        QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
        QVariantMap info{{QStringLiteral("CFBundleName"), name}};
        // With no identifier the key is left out of the list altogether, which differs from
        // storing an empty string.
        if (identifier)
            info.insert(QStringLiteral("CFBundleIdentifier"), *identifier);
        QFile file(path + QStringLiteral("/Contents/Info.plist"));
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function that returns a QString.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(plat::Plist::toBinary(info).value());
        return path;
    }

    ApplicationScopeView* editor()
    {
        // The cast is unchecked and holds only because the widget being shown is the
        // ApplicationScopeView created in this same expression.
        return static_cast<ApplicationScopeView*>(show(new ApplicationScopeView(*center, entry(redApps)), 300));
    }

    // Reads the accessible name of each row's label in child order. findChildren also returns
    // hidden widgets, so they are skipped to leave just what a user would see.
    QStringList shownNames() const
    {
        QStringList names;
        for (QWidget* name : window->findChildren<QWidget*>(ApplicationScopeView::nameName))
            if (name->isVisible())
                names.append(name->accessibleName());
        return names;
    }

    // The pointers belong to the current rows. A removal changes the rows, so callers fetch the
    // list again after each click instead of reusing it.
    std::vector<PlainButton*> removeButtons() const
    {
        std::vector<PlainButton*> buttons;
        for (auto* button : window->findChildren<PlainButton*>(ApplicationScopeView::removeName))
            if (button->isVisible())
                buttons.push_back(button);
        return buttons;
    }

    // The chooser's answer has to be queued with chooseNext or cancelNextPanel before this is
    // called, since the click is what opens the panel.
    void clickAdd() { QTest::mouseClick(child<SoftButton>(ApplicationScopeView::addName), Qt::LeftButton); }

    // Returns the text exactly as saved, not parsed, so the tests can check separators and spacing
    // as well as the entries.
    static QString stored() { return Pref::defaults().string(redApps); }

    // The folder and the bundles in it are deleted when the fixture is destroyed, so they exist
    // for the whole of a test.
    QTemporaryDir folder;
};

TEST_F(ApplicationScopeEditor, RoundTripFromStoredTextThroughTheChooserBackToStoredText)
{
    Pref::set(redApps, QStringLiteral(" com.apple.Safari ,, Mail "));
    editor();
    // A bundle id shows its installed application's name, a typed name shows itself.
    EXPECT_EQ(shownNames(), (QStringList{"Safari", "Mail"}));
    const auto names = window->findChildren<QWidget*>(ApplicationScopeView::nameName);
    EXPECT_EQ(names.at(0)->toolTip(), "com.apple.Safari");

    // Of six choices just the first adds an entry. Safari Copy matches the stored id when case is
    // ignored, Loose has no identifier, Odd has a comma that would split the stored text, Editor 2
    // repeats an id from this same choice, and Missing.app does not exist.
    plat::Sim::instance().dialogs().chooseNext(
        {bundle("Editor", "com.example.Editor"), bundle("Safari Copy", "COM.APPLE.SAFARI"),
         bundle("Loose", std::nullopt), bundle("Odd", "com.odd,app"), bundle("Editor 2", "com.example.Editor"),
         folder.path() + QStringLiteral("/Missing.app")});
    clickAdd();
    // Pending events have to run before the shown rows are compared with the new text.
    testsupport::settle();

    // The old entries keep their order and spelling, and the new id goes at the end. The uneven
    // blanks and the empty piece of the first text are gone.
    EXPECT_EQ(stored(), "com.apple.Safari, Mail, com.example.Editor");
    EXPECT_EQ(shownNames(), (QStringList{"Safari", "Mail", "Editor"}));
    const auto& panels = plat::Sim::instance().dialogs().panels();
    // ASSERT stops the test here, because the next lines index the first panel.
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].prompt, "Add apps");
    EXPECT_EQ(panels[0].startFolder, "/Applications");
    EXPECT_TRUE(panels[0].multiple);
    EXPECT_TRUE(panels[0].bringAppForward);
}

TEST_F(ApplicationScopeEditor, AddingNothingNewStillRewritesWithSingleSeparators)
{
    Pref::set(redApps, QStringLiteral("Mail ,,com.apple.Safari"));
    editor();
    // The identifier differs from the stored com.apple.Safari only in case, so it counts as a
    // duplicate and the stored spelling stays.
    plat::Sim::instance().dialogs().chooseNext({bundle("Safari", "com.apple.safari")});
    clickAdd();
    EXPECT_EQ(stored(), "Mail, com.apple.Safari");
}

TEST_F(ApplicationScopeEditor, CancellingTheChooserWritesNothing)
{
    Pref::set(redApps, QStringLiteral("Mail ,,com.apple.Safari"));
    editor();
    plat::Sim::instance().dialogs().cancelNextPanel();
    clickAdd();
    // The uneven separators are the evidence: had cancelling saved the same entries again, the
    // text would read "Mail, com.apple.Safari" as in the test above.
    EXPECT_EQ(stored(), "Mail ,,com.apple.Safari");
    EXPECT_EQ(plat::Sim::instance().dialogs().panels().size(), 1u);
}

TEST_F(ApplicationScopeEditor, RemoveButtonsDropTheirEntryDownToTheEmptyText)
{
    Pref::set(redApps, QStringLiteral("com.apple.Safari,, Mail"));
    editor();
    auto buttons = removeButtons();
    // The empty piece between the commas gets no row, so there are two buttons and not three.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->accessibleName(), "Remove Safari");
    EXPECT_EQ(buttons[0]->symbol(), "minus.circle");

    QTest::mouseClick(buttons[0], Qt::LeftButton);
    testsupport::settle();
    EXPECT_EQ(stored(), "Mail");
    EXPECT_EQ(shownNames(), QStringList{"Mail"});

    // The first click changed the rows, so the remaining button is looked up afresh.
    buttons = removeButtons();
    ASSERT_EQ(buttons.size(), 1u);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    testsupport::settle();
    // Removing the last entry stores an empty text and does not delete the preference. An invalid
    // value here would mean the key was gone, which the string comparison below might not reveal.
    EXPECT_TRUE(Pref::defaults().object(redApps).isValid());
    EXPECT_EQ(stored(), "");
    EXPECT_TRUE(shownNames().isEmpty());
}

// The dialog people get: on the simulated Mac's applications, whose bundles are real folders.
TEST_F(ApplicationScopeEditor, PanelOpensOnTheSimulatedApplicationsFolderAndChoosesBundles)
{
    // Built from the same constants the editor uses, so this checks the real dialog for the
    // request that the simulated chooser merely records.
    plat::ApplicationPanel request;
    request.prompt = ApplicationScope::prompt;
    request.startFolder = ApplicationScope::startFolder;
    request.multiple = true;
    std::unique_ptr<QFileDialog> dialog(plat::Dialogs::makeApplicationDialog(request));
    // The request names /Applications, but the dialog must open on the simulated folder under the
    // test's own home, not on the applications of the machine running the tests.
    EXPECT_EQ(dialog->directory().absolutePath(), plat::Paths::applications());
    EXPECT_TRUE(plat::Paths::applications().startsWith(testsupport::FreshWorld::home()));
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Add apps");
    const QStringList offered = dialog->directory().entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_TRUE(offered.contains("Safari.app")) << offered.join(", ").toStdString();
    EXPECT_TRUE(offered.contains("Editor.app"));

    // Opening a bundle chooses it rather than showing its insides.
    const QString safari = plat::Paths::local(plat::Sim::instance().workspace().installedPath("com.apple.Safari"));
    // Setting the directory and emitting directoryEntered by hand stands in for a user opening the
    // bundle. The dialog must react by accepting with that folder as its one selected file.
    dialog->show();
    dialog->setDirectory(safari);
    Q_EMIT dialog->directoryEntered(safari);
    testsupport::settle();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->selectedFiles(), QStringList{safari});

    editor();
    // The real dialog's result is fed to the editor, which shows that the path form it returns can
    // be read as a bundle. The list was unset, so the id is stored without a separator.
    plat::Sim::instance().dialogs().chooseNext(dialog->selectedFiles());
    clickAdd();
    EXPECT_EQ(stored(), "com.apple.Safari");
}

TEST_F(ApplicationScopeEditor, ColumnIsNoWiderThanItsLimit)
{
    // A long identifier with no spaces and no installed application to supply a shorter name puts
    // the most pressure on the width.
    Pref::set(redApps, QStringLiteral("com.example.a.very.long.identifier.of.an.application.nobody.installed"));
    auto* view = editor();
    EXPECT_LE(view->width(), ApplicationScopeView::maximumWidth);
}

TEST_F(ApplicationScopeEditor, RowDrawsTheEditorInsideItsCard)
{
    Pref::set(redApps, QStringLiteral("com.apple.Safari, Mail, com.example.Editor"));
    show(Dashboard::rows(*center, {entry(redApps), entry(QStringLiteral("window.dragExclude"))}));
    auto* view = child<ApplicationScopeView>(ApplicationScopeView::viewName);
    ASSERT_NE(view, nullptr);
    // The view's right edge is converted to window coordinates, so the offsets of the card and row
    // around it count towards the limit too.
    EXPECT_LE(view->mapTo(window.get(), QPoint(view->width(), 0)).x(), hostWidth);
    const QImage image = window->grab().toImage();
    EXPECT_FALSE(image.isNull());
    // The picture is kept just when the variable names a folder. The result of save is not
    // checked, so a folder that cannot be written does not fail the test.
    if (const QString keep = qEnvironmentVariable("QUORVA_GALLERY_DIR"); !keep.isEmpty())
        image.save(QDir(keep).filePath(QStringLiteral("application-scope-row.png")));
}

} // namespace
