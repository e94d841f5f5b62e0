// Renders every permission screen in the main window to PNG, in light and dark, at the window's
// smallest size and a large one, as a user would see them: the Permissions page's hub, app
// connections and guided steps, the stale-grant recovery, the welcome and the access prompt.
// Set QUORVA_GALLERY_DIR to keep the images for a look.

#include "SetupFixture.h"

#include "app/Pref.h"
#include "platform/Sim.h"
#include "setup/PermissionsView.h"
#include "shell/DashboardView.h"
#include "shell/MainWindowView.h"
#include "shell/kit/Color.h"
#include "shell/kit/DisclosureGroupView.h"
#include "support/LayoutCheck.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

using namespace setuptest;

namespace {

using Mode = plat::Appearance::Mode;

// One screen to render: a label and the step that brings Center into the right state. The step
// runs after start() but before the first DashboardView is built, so it can work only through the
// fixture and Center and has no widget to click. The name ends up in the test's name and in the
// image's file name, so it must be unique and made of letters and digits.
struct Scene {
    const char* name;
    std::function<void(SetupFixture&, Center&)> arrange;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Scene's namespace.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Scene& scene, std::ostream* os)
{
    *os << scene.name;
}

// The using-declaration makes the protected setStates public, so that mixed() and the scene
// lambdas, which are not members, can call it. They receive a SetupFixture& and cast it down,
// which is valid only because the test body below passes a SetupGallery.
class SetupGallery : public SetupFixture, public ::testing::WithParamInterface<Scene> {
public:
    using SetupFixture::setStates;
};

// A Mac where some of everything shows: a permission off, one missing, one verified, apps closed,
// missing and not installed.
void mixed(SetupFixture& fixture)
{
    // A key with no entry in the fixture's states reads missing. setStates also forces a survey
    // and settles, so Center has measured these values before a scene goes on to navigate.
    static_cast<SetupGallery&>(fixture).setStates({
        {PermissionKey::accessibility(), PermissionState::missing},
        {PermissionKey::screen(), PermissionState::granted},
        {PermissionKey::input(), PermissionState::denied},
        {PermissionKey::finder(), PermissionState::granted},
        {PermissionKey::automation("com.apple.systemevents"), PermissionState::missing},
        {PermissionKey::automation("com.apple.Notes"), PermissionState::notRunning},
        {PermissionKey::automation("com.apple.mail"), PermissionState::notInstalled},
        {PermissionKey::automation("com.apple.Music"), PermissionState::unknown},
        {PermissionKey::automation("com.spotify.client"), PermissionState::notInstalled},
    });
}

const Scene scenes[] = {
    {"hub",
     [](SetupFixture& f, Center& c) {
         mixed(f);
         c.navigate(Pages::permissions);
     }},
    {"hubOthers",
     [](SetupFixture& f, Center& c) {
         // Arranged exactly like hub. The difference is made in the test body, which recognises
         // the scene by its name, because the group to expand exists only once a view has been
         // built.
         mixed(f);
         c.navigate(Pages::permissions);
     }},
    {"connections",
     [](SetupFixture& f, Center& c) {
         mixed(f);
         c.navigate(Pages::permissions);
         c.setConnections(true);
     }},
    {"guided",
     [](SetupFixture& f, Center& c) {
         mixed(f);
         c.navigate(Pages::permissions);
         // No key is given, so the choice of the first step is left to Center.
         c.beginSetup(std::nullopt);
     }},
    {"guidedDenied",
     [](SetupFixture& f, Center& c) {
         mixed(f);
         c.navigate(Pages::permissions);
         // Input is the one key that mixed() sets to denied.
         c.beginSetup(PermissionKey::input());
     }},
    {"guidedVerified",
     [](SetupFixture& f, Center& c) {
         mixed(f);
         c.navigate(Pages::permissions);
         c.beginSetup(std::nullopt);
         // The grant arrives after the guide has begun, so the survey sees accessibility go from
         // missing to granted with the guide open. Granted before beginSetup, it would be a
         // different scene.
         static_cast<SetupGallery&>(f).setStates({{PermissionKey::accessibility(), PermissionState::granted}});
     }},
    {"guidedRecovery",
     [](SetupFixture& f, Center& c) {
         mixed(f);
         c.navigate(Pages::permissions);
         c.beginSetup(PermissionKey::screen());
         // mixed() had Screen Recording granted; it is lost only once the guide stands on it, and
         // the help is opened after that survey has settled.
         static_cast<SetupGallery&>(f).setStates({{PermissionKey::screen(), PermissionState::missing}});
         c.setAccessHelp(true);
     }},
    {"welcome",
     [](SetupFixture& f, Center& c) {
         mixed(f);
         c.showWelcomeIfNeeded();
     }},
    {"welcomeGuided",
     [](SetupFixture& f, Center& c) {
         mixed(f);
         c.showWelcomeIfNeeded();
         c.beginSetup(std::nullopt);
     }},
    {"prompt",
     [](SetupFixture& f, Center& c) {
         mixed(f);
         // The result of feature() is dereferenced unchecked, so the id must name an existing
         // feature. The prompt is not opened directly: the scene changes a setting while
         // permissions are off.
         c.change(*c.feature("pointer.middle"), QStringLiteral("3 fingers"));
     }},
    {"promptRecovery",
     [](SetupFixture& f, Center& c) {
         mixed(f);
         c.change(*c.feature("pointer.middle"), QStringLiteral("3 fingers"));
         // Lets the work queued by the change run before the help is turned on.
         testsupport::settle();
         c.setAccessHelp(true);
     }},
    {"settings", [](SetupFixture&, Center& c) { c.navigate(Pages::settings); }},
    {"settingsApprovalAndOutcome",
     [](SetupFixture&, Center& c) {
         plat::Sim::instance().loginItem().setStatus(plat::LoginItem::Status::requiresApproval);
         Pref::set(QStringLiteral("symbol"), QStringLiteral("flame.fill"));
         // This is only the stored choice; the test body sets the appearance override afterwards,
         // once for light and once for dark.
         Pref::set(QStringLiteral("appearance"), QStringLiteral("Light"));
         c.navigate(Pages::settings);
     }},
    {"promptAutomation",
     [](SetupFixture& f, Center& c) {
         mixed(f);
         c.perform(QStringLiteral("apple.notes"));
     }},
};

TEST_P(SetupGallery, RendersEveryScreen)
{
    // Comes before arrange because it creates the Center and installs the probes through which
    // setStates takes effect.
    start();
    GetParam().arrange(*this, *center);
    testsupport::settle();
    QTemporaryDir folder;
    for (Mode mode : {Mode::light, Mode::dark}) {
        plat::Appearance::shared().setOverride(mode);
        for (const QSize& size : {MainWindowView::minimumSize, QSize(1400, 900)}) {
            // Each pass gets a view of its own, so a scene yields four images: two modes times two
            // sizes. Center is arranged once and shared by all four.
            auto* view = new DashboardView(*center);
            show(view, size.width());
            window->resize(size);
            QApplication::processEvents();
            if (QString(GetParam().name) == QLatin1String("hubOthers"))
                if (auto* others = window->findChild<DisclosureGroupView*>(PermissionsView::othersName))
                    others->setExpanded(true);
            // Runs the layout work that expanding the group may have queued, so the image and the
            // fault check see the final geometry.
            QApplication::processEvents();
            const QImage image = window->grab().toImage();
            // For example setup-hub-dark-1400.png. Only the width goes into the name, so two sizes
            // of equal width would overwrite each other.
            const QString file = QStringLiteral("setup-%1-%2-%3.png")
                                     .arg(QString::fromUtf8(GetParam().name), mode == Mode::dark ? "dark" : "light")
                                     .arg(size.width());
            EXPECT_TRUE(image.save(QDir(folder.path()).filePath(file)));
            // The temporary folder is deleted when the test ends, hence the second copy. Its save
            // is not checked, so a folder that can't be written does not fail the test.
            if (const QString keep = qEnvironmentVariable("QUORVA_GALLERY_DIR"); !keep.isEmpty()) {
                QDir().mkpath(keep);
                image.save(QDir(keep).filePath(file));
            }
            // Checked after saving, so a screen with faults still leaves its picture, and with
            // EXPECT, so the remaining modes and sizes are rendered too.
            const QStringList faults = testsupport::layoutFaults(window.get());
            EXPECT_TRUE(faults.isEmpty()) << file.toStdString() << ":\n  " << faults.join("\n  ").toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SetupGallery, ::testing::ValuesIn(scenes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
