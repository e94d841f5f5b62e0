// Renders the quick panel with pinned tiles. Set QUORVA_GALLERY_DIR to keep the PNG for a look.

#include "shell/ControlEditor.h"
#include "shell/PanelTileView.h"
#include "shell/QuickPanelView.h"

#include "ShellFixture.h"

#include <QDir>
#include <QImage>

namespace {

class QuickPanelGallery : public shelltest::ShellFixture {};

TEST_F(QuickPanelGallery, DrawsPinnedTiles)
{
    startCenter();
    Pref::set(QStringLiteral("pinned"), QStringList{"audio.preview", "window.fill", "capture.color"});
    ControlEditor editor;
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
    EXPECT_NE(view.findChild<PanelTileView*>(PanelTileView::nameFor("window.fill")), nullptr);
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    view.render(&image);
    const QString keep = qEnvironmentVariable("QUORVA_GALLERY_DIR");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        image.save(keep + QStringLiteral("/quick-panel.png"));
    }
}

} // namespace
