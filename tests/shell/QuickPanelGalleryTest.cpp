// Renders the quick panel with pinned tiles. Set QUORVA_GALLERY_DIR to keep the PNG for a look.

#include "audio/MixerKit.h"
#include "shell/ControlEditor.h"
#include "shell/PanelTileView.h"
#include "shell/QuickPanelView.h"
#include "workflows/StudioModule.h"

#include "ShellFixture.h"

#include "platform/Appearance.h"

#include <QDir>
#include <QImage>

namespace {

class QuickPanelGallery : public shelltest::ShellFixture {};

TEST_F(QuickPanelGallery, DrawsPinnedTiles)
{
    startCenter();
    // Written before a view is built, so the tiles are there in the first layout.
    Pref::set(QStringLiteral("pinned"), QStringList{"audio.preview", "window.fill", "capture.color"});
    ControlEditor editor;
    QuickPanel panel;
    panel.model = center.get();
    panel.editor = &editor;
    panel.activeApp = QStringLiteral("Safari");
    panel.visibleHeight = 800;
    // One column in a narrow popover, two in the usual one; light and dark.
    for (const double width : {300.0, 376.0}) {
        for (auto mode : {plat::Appearance::Mode::light, plat::Appearance::Mode::dark}) {
            // The override is set before the view is made, so the view is built and drawn in one
            // mode.
            plat::Appearance::shared().setOverride(mode);
            panel.panelWidth = width;
            const QSize size = panel.popoverSize();
            // Built anew in each round, because the width changes between rounds. It goes away at
            // the end of the round, before the editor and the panel that it works with.
            QuickPanelView view(panel);
            view.resize(size);
            view.show();
            testsupport::settle();
            EXPECT_NE(view.findChild<PanelTileView*>(PanelTileView::nameFor("window.fill")), nullptr);
            // Twice the size with a pixel ratio of 2, so the view draws in its usual coordinates
            // at double density: a width of 376 gives 752 pixels.
            QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            view.render(&image);
            // Empty when the variable is not set, and then the picture is drawn but no file is
            // written.
            const QString keep = qEnvironmentVariable("QUORVA_GALLERY_DIR");
            if (!keep.isEmpty()) {
                QDir().mkpath(keep);
                // The mode fills the first place and the width the second, as in
                // quick-panel-dark-300.png.
                image.save(keep + QStringLiteral("/quick-panel-%1-%2.png")
                                      .arg(mode == plat::Appearance::Mode::dark ? "dark" : "light")
                                      .arg(int(width)));
            }
        }
    }
    // The override holds for the whole process, so it is lifted for the tests that follow.
    plat::Appearance::shared().setOverride(std::nullopt);
}

} // namespace

namespace {

class SoundGallery : public shelltest::ShellFixture {};

// The sound card and the application levels, in light and dark.
TEST_F(SoundGallery, DrawsTheSoundCardAndTheLevels)
{
    auto& sim = plat::Sim::instance();
    sim.privacy().grant(plat::SimPrivacy::Service::systemAudioRecording);
    // The volume and the second output are set before the Center starts, so it finds them in
    // place.
    sim.audio().device(sim.audio().defaultOutput())->volume = 0.62f;
    sim.audio().add({0, "Headphones", "External Headphones", true, 0.35f});
    startCenter();
    for (const auto& [id, name] : {std::pair{"com.apple.Music", "Music"}, std::pair{"com.apple.Safari", "Safari"},
                                   std::pair{"com.spotify.client", "Spotify"}})
        sim.audio().play(sim.workspace().launch(id, name));
    // Only Spotify gets access, so the levels show three kinds of row: a player with a level, a
    // player still without access, and a plain application.
    sim.privacy().setAutomation("com.spotify.client", plat::SimPrivacy::Automation::granted);
    setState(PermissionKey::automation("com.spotify.client"), PermissionState::granted);
    MixerKit& mixer = center->studio().workspace.mixer;
    mixer.updateClients();
    // Reads the volume of the one player with access, so its row can show a slider.
    for (const MixerClient& client : mixer.clients())
        if (client.id == "com.spotify.client")
            mixer.playerVolume(client, std::nullopt);
    testsupport::settle();
    const QString keep = qEnvironmentVariable("QUORVA_GALLERY_DIR");
    for (auto mode : {plat::Appearance::Mode::light, plat::Appearance::Mode::dark}) {
        plat::Appearance::shared().setOverride(mode);
        for (bool mixing : {false, true}) {
            // A new editor for each picture, with mixing set before the view is built, so the
            // sound card or the levels appear in the first layout.
            ControlEditor editor;
            editor.setMixing(mixing);
            QuickPanel panel;
            panel.model = center.get();
            panel.editor = &editor;
            panel.activeApp = QStringLiteral("Safari");
            panel.panelWidth = 376;
            panel.visibleHeight = 800;
            const QSize size = panel.popoverSize();
            QuickPanelView view(panel);
            view.resize(size);
            view.show();
            testsupport::settle();
            QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            view.render(&image);
            if (!keep.isEmpty()) {
                QDir().mkpath(keep);
                // Both places are filled in one call, as in quick-panel-levels-dark.png, so the
                // four pictures don't overwrite each other.
                image.save(keep + QStringLiteral("/quick-panel-%1-%2.png")
                                      .arg(mixing ? "levels" : "sound",
                                           mode == plat::Appearance::Mode::dark ? "dark" : "light"));
            }
        }
    }
}

} // namespace
