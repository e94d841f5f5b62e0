// Renders the main window's content (the overview, a group page and a search) to PNG in light
// and dark, and checks the sidebar and the page carry the palette's colours. Set
// QUORVA_GALLERY_DIR to keep the images for a look.

#include "platform/Paths.h"
#include "shell/DashboardView.h"
#include "shell/ShellFixture.h"
#include "shell/kit/Color.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

using namespace shelltest;

namespace {

using Mode = plat::Appearance::Mode;

struct Scene {
    const char* name;
    QString page;
    QString query;
};

void PrintTo(const Scene& scene, std::ostream* os)
{
    *os << scene.name;
}

class DashboardGallery : public ShellFixture, public ::testing::WithParamInterface<Scene> {};

TEST_P(DashboardGallery, RendersInTheAppearanceColours)
{
    startCenter();
    Pref::set(QStringLiteral("pinned"), QStringList{"tools.awake", "window.isolate", "audio.preview", "finder.cut"});
    // A working folder and an application list, for the pages that show them.
    Pref::set(QStringLiteral("organizer.folder"), plat::Paths::home() + QStringLiteral("/Inbox"));
    plat::Sim::instance().workspace().install(QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"));
    Pref::set(QStringLiteral("window.redApps"), QStringLiteral("com.apple.Safari, Mail"));
    testsupport::settle();
    center->navigate(GetParam().page);
    center->setQuery(GetParam().query);
    QTemporaryDir folder;
    for (Mode mode : {Mode::light, Mode::dark}) {
        plat::Appearance::shared().setOverride(mode);
        auto* view = new DashboardView(*center);
        show(view, 1030);
        window->resize(1030, 776);
        QApplication::processEvents();
        const QImage image = window->grab().toImage();
        const QString file = QStringLiteral("dashboard-%1-%2.png")
                                 .arg(QString::fromUtf8(GetParam().name), mode == Mode::dark ? "dark" : "light");
        EXPECT_TRUE(image.save(QDir(folder.path()).filePath(file)));
        if (const QString keep = qEnvironmentVariable("QUORVA_GALLERY_DIR"); !keep.isEmpty())
            image.save(QDir(keep).filePath(file));
        // The sidebar's rail and the detail column's canvas, away from any text and scroll bar.
        EXPECT_EQ(image.pixelColor(4, 300).rgb(), Color::rail().resolve(mode).rgb());
        EXPECT_EQ(image.pixelColor(238, 770).rgb(), Color::canvas().resolve(mode).rgb());
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, DashboardGallery,
                         ::testing::Values(Scene{"overview", "Overview", ""}, Scene{"finder", "Finder", ""},
                                           Scene{"files", "Files", ""}, Scene{"windows", "Windows", ""},
                                           Scene{"search", "Overview", "volume"}, Scene{"searchMany", "Overview", "c"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
