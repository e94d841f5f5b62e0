// Renders the shelf's floating panel, empty and with 200 items of long names, at its minimum size,
// its first size and a large one, in light and dark, and checks that nothing is clipped. Set
// QUORVA_GALLERY_DIR to keep the PNGs for a look.

#include "platform/Appearance.h"
#include "shelf/ShelfKit.h"
#include "shelf/ShelfPanelView.h"
#include "shelf/ShelfPanelWindowView.h"
#include "shelf/ShelfTableView.h"
#include "support/FileFixtures.h"
#include "support/LayoutCheck.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

namespace {

namespace fx = testsupport::files;

struct Look {
    const char* name;
    QSize size;
    bool filled;
};

class ShelfPanelGallery : public testing::TestWithParam<Look> {
protected:
    // 200 items: texts, one of them long and of several lines, then files and folders of long names
    // in a folder of a long name, so that the rows in view at the end are long; a long shelf name,
    // a selection of a text and two files, and a notice.
    void fill()
    {
        QStringList texts{QStringLiteral("Meeting notes: bring the printed plans,\nthe signed contract and the "
                                         "keys for the storage room on the second floor. ")
                              .repeated(3)};
        for (int i = 1; i < 20; ++i)
            texts << QStringLiteral("A short note %1").arg(i);
        ASSERT_TRUE(kit.ingest({}, texts));
        const QString folder = fx::root() + "/Project material collected for the quarterly review meeting";
        fx::folder(folder);
        QList<QUrl> urls;
        for (int i = 0; i < 10; ++i) {
            const QString path = folder + QStringLiteral("/Photographs from the site visit in spring %1").arg(i);
            fx::folder(path);
            urls << QUrl::fromLocalFile(path);
        }
        for (int i = 0; i < 170; ++i) {
            const QString path =
                folder + QStringLiteral("/Quarterly report for the northern region, final revision %1.pdf").arg(i);
            fx::write(path, "pdf");
            urls << QUrl::fromLocalFile(path);
        }
        ASSERT_TRUE(kit.ingest(urls, {}));
        ASSERT_EQ(kit.items().size(), 200);
        kit.renamed(kit.groups()[0].id, QStringLiteral("Material for the quarterly review with the team"));
        kit.newShelf();
        kit.select(0);
        kit.setSelection({kit.items()[0].id, kit.items()[197].id, kit.items()[199].id});
        kit.ingest({QUrl::fromLocalFile(fx::root() + "/missing.pdf")}, {}); // a notice
        // The hub's hand-overs, so that the buttons show as they do in the app.
        kit.actions = [](const QList<QUrl>&) {};
        kit.prepare = [](const QList<QUrl>&) {};
    }

    ShelfKit kit;
};

TEST_P(ShelfPanelGallery, DrawsWithoutClipping)
{
    const Look& look = GetParam();
    if (look.filled)
        fill();
    kit.showPanel();
    auto* panel = qobject_cast<ShelfPanelWindowView*>(kit.panel());
    ASSERT_NE(panel, nullptr);
    panel->resize(look.size);
    const QString keep = qEnvironmentVariable("QUORVA_GALLERY_DIR");
    for (auto mode : {plat::Appearance::Mode::light, plat::Appearance::Mode::dark}) {
        plat::Appearance::shared().setOverride(mode);
        testsupport::settle();
        EXPECT_EQ(panel->size(), look.size);
        const QStringList faults = testsupport::layoutFaults(panel);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        if (look.filled)
            EXPECT_EQ(panel->content()->table()->items().size(), 200);
        QImage image(look.size * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        panel->render(&image);
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            image.save(keep + QStringLiteral("/shelf-panel-%1-%2.png")
                                  .arg(QString::fromLatin1(look.name),
                                       mode == plat::Appearance::Mode::dark ? "dark" : "light"));
        }
    }
    plat::Appearance::shared().setOverride(std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Looks, ShelfPanelGallery,
                         testing::Values(Look{"EmptyMinimum", {354, 302}, false},
                                         Look{"EmptyDefault", {380, 430}, false}, Look{"EmptyLarge", {900, 760}, false},
                                         Look{"FullMinimum", {354, 302}, true}, Look{"FullDefault", {380, 430}, true},
                                         Look{"FullLarge", {900, 760}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
