/*
 * Turns symbol names into icons and painted glyphs. A name is looked up in a fixed table, which
 * gives a theme icon name or a bundled SVG; that source becomes one Drawing, kept for the
 * program's life and shared by every user of the symbol. From there two paths lead on: icon()
 * wraps the Drawing in an engine that draws and tints at the size asked for, while paint() draws
 * straight to a painter through Qt's global pixmap cache. The theme search paths and the glyph
 * resource must be set up before the first Drawing is made, which drawing() sees to.
 */
#include "platform/Symbols.h"

#include "platform/Files.h"
#include "platform/IconThemeIndex.h"

#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

// Our glyphs live in a resource file of a static library, which must be registered by hand
// (from the global namespace).
static void registerOwnGlyphs()
{
    Q_INIT_RESOURCE(symbols);
}

namespace plat::Symbols {

namespace {

// Our own glyphs, for symbols the theme has nothing fitting for.
const QString ownPrefix = QStringLiteral(":/symbols/");

// Name → theme icon name, or our own glyph's resource path. Each name once: the table below is
// built from this list and refuses a name listed twice.
const std::vector<std::pair<QString, QString>>& entries()
{
    // Only the names on the left must be unique; several symbols may share one icon on the right,
    // as "mic" and "mic.fill" do. The order of the rows is the order names() returns.
    static const std::vector<std::pair<QString, QString>> list{
        // Group symbols.
        {"waveform", "audio-volume-high-symbolic"},
        {"macwindow", "focus-top-bar-symbolic"},
        {"folder", "folder-symbolic"},
        {"rectangle.on.rectangle", "focus-windows-symbolic"},
        {"dock.rectangle", ownPrefix + "dock.rectangle.svg"},
        {"square.grid.2x2", ownPrefix + "square.grid.2x2.svg"},
        {"keyboard", "input-keyboard-symbolic"},
        {"cursorarrow.motionlines", "input-mouse-symbolic"},
        {"viewfinder", "zoom-fit-best-symbolic"},
        {"camera", "camera-photo-symbolic"},
        {"clipboard", "edit-paste-symbolic"},
        {"wrench.and.screwdriver", "preferences-system-symbolic"},
        {"menubar.rectangle", ownPrefix + "menubar.rectangle.svg"},
        {"bell", "preferences-system-notifications-symbolic"},
        {"square.and.arrow.up", "send-to-symbolic"},
        {"apple.logo", ownPrefix + "apple.logo.svg"},
        {"switch.2", ownPrefix + "switch.2.svg"},
        {"gearshape.2", "emblem-system-symbolic"},
        // Catalogue icons.
        {"app.fill", "application-x-executable-symbolic"},
        {"arrow.counterclockwise", "object-rotate-left-symbolic"},
        {"arrow.up.left.and.arrow.down.right", "view-fullscreen-symbolic"},
        {"arrow.uturn.backward", "edit-undo-symbolic"},
        {"bolt.fill", ownPrefix + "bolt.fill.svg"},
        {"bolt.circle", ownPrefix + "bolt.circle.svg"},
        {"bolt.horizontal.fill", ownPrefix + "bolt.horizontal.fill.svg"},
        {"flame.fill", ownPrefix + "flame.fill.svg"},
        {"externaldrive.badge.checkmark", "drive-harddisk-symbolic"},
        {"capslock", ownPrefix + "capslock.svg"},
        {"cat.fill", ownPrefix + "cat.fill.svg"},
        {"circle.lefthalf.filled", ownPrefix + "circle.lefthalf.filled.svg"},
        {"clock.arrow.circlepath", "document-open-recent-symbolic"},
        {"computermouse", "input-mouse-symbolic"},
        {"cup.and.saucer.fill", ownPrefix + "cup.and.saucer.fill.svg"},
        {"cursorarrow", ownPrefix + "cursorarrow.svg"},
        {"cursorarrow.click.2", ownPrefix + "cursorarrow.click.2.svg"},
        {"display", "video-display-symbolic"},
        {"doc.on.clipboard", "edit-copy-symbolic"},
        {"doc.viewfinder", "document-print-preview-symbolic"},
        {"dot.radiowaves.left.and.right", "network-wireless-symbolic"},
        {"envelope", "mail-unread-symbolic"},
        {"eraser", "edit-clear-symbolic"},
        {"eye.slash", "view-conceal-symbolic"},
        {"eyedropper", "color-select-symbolic"},
        {"film", "applications-multimedia-symbolic"},
        {"folder.badge.gearshape", ownPrefix + "folder.badge.gearshape.svg"},
        {"hand.raised", "preferences-system-privacy-symbolic"},
        {"headphones", "audio-headphones-symbolic"},
        {"iphone.and.arrow.forward", "phone-apple-iphone-symbolic"},
        {"list.bullet", "view-list-bullet-symbolic"},
        {"list.number", "view-list-ordered-symbolic"},
        {"location.viewfinder", "location-services-active-symbolic"},
        {"macwindow.on.rectangle", "video-joined-displays-symbolic"},
        {"magnifyingglass", "system-search-symbolic"},
        {"plus.magnifyingglass", ownPrefix + "plus.magnifyingglass.svg"},
        {"minus.magnifyingglass", ownPrefix + "minus.magnifyingglass.svg"},
        {"menubar.dock.rectangle", "computer-symbolic"},
        {"mic", "audio-input-microphone-symbolic"},
        {"mic.and.signal.meter", "microphone-sensitivity-high-symbolic"},
        {"mic.badge.plus", "microphone-sensitivity-medium-symbolic"},
        {"mic.fill", "audio-input-microphone-symbolic"},
        {"mic.slash.fill", "microphone-disabled-symbolic"},
        {"music.note", "audio-x-generic-symbolic"},
        {"note.text", "accessories-text-editor-symbolic"},
        {"photo", "image-x-generic-symbolic"},
        {"photo.on.rectangle.angled", "emblem-photos-symbolic"},
        {"playpause.fill", "media-playback-start-symbolic"},
        {"plus.app", "tab-new-symbolic"},
        {"qrcode.viewfinder", "edit-select-all-symbolic"},
        {"rectangle.3.group", ownPrefix + "rectangle.3.group.svg"},
        {"rectangle.center.inset.filled", "preferences-desktop-remote-desktop-symbolic"},
        {"rectangle.expand.vertical", "object-flip-vertical-symbolic"},
        {"rectangle.portrait.on.rectangle.portrait", ownPrefix + "rectangle.portrait.on.rectangle.portrait.svg"},
        {"safari", "web-browser-symbolic"},
        {"scope", "find-location-symbolic"},
        {"slider.horizontal.3", ownPrefix + "slider.horizontal.3.svg"},
        {"sparkles", "starred-symbolic"},
        {"sparkles.tv", "tv-symbolic"},
        {"speaker.fill", ownPrefix + "speaker.fill.svg"},
        {"speaker.slash.fill", "audio-volume-muted-symbolic"},
        {"speaker.wave.1.fill", "audio-volume-low-symbolic"},
        {"speaker.wave.2", "audio-volume-medium-symbolic"},
        {"speaker.wave.2.fill", "audio-volume-medium-symbolic"},
        {"speaker.wave.3.fill", "audio-volume-high-symbolic"},
        {"square.stack.3d.up", "view-paged-symbolic"},
        {"square.stack.3d.up.fill", "view-paged-symbolic"},
        {"sun.max", "display-brightness-symbolic"},
        {"sunrise.fill", "daytime-sunrise-symbolic"},
        {"terminal", "utilities-terminal-symbolic"},
        {"text.cursor", "insert-text-symbolic"},
        {"text.line.first.and.arrowtriangle.forward", "format-indent-more-symbolic"},
        {"text.viewfinder", "scanner-symbolic"},
        {"textformat", "font-x-generic-symbolic"},
        {"timer", "preferences-system-time-symbolic"},
        {"translate", "preferences-desktop-locale-symbolic"},
        {"tray", "drive-removable-media-symbolic"},
        // Rows, controls and pages.
        {"lock.fill", "system-lock-screen-symbolic"},
        {"chevron.right", "go-next-symbolic"},
        {"chevron.up.chevron.down", ownPrefix + "chevron.up.chevron.down.svg"},
        {"pin", ownPrefix + "pin.svg"},
        {"pin.fill", ownPrefix + "pin.fill.svg"},
        {"trash", "user-trash-symbolic"},
        {"command", ownPrefix + "command.svg"},
        {"hand.raised.fill", "preferences-system-privacy-symbolic"},
        {"book.closed", "accessories-dictionary-symbolic"},
        {"arrow.up.right", ownPrefix + "arrow.up.right.svg"},
        {"arrow.clockwise", "view-refresh-symbolic"},
        {"pause.circle", ownPrefix + "pause.circle.svg"},
        {"square.grid.2x2.fill", "view-grid-symbolic"},
        {"checkmark.circle", ownPrefix + "checkmark.circle.svg"},
        // The notch HUD and the quick panel.
        {"moon.zzz.fill", "weather-clear-night-symbolic"},
        {"stop.fill", "media-playback-stop-symbolic"},
        {"xmark", "window-close-symbolic"},
        {"xmark.circle.fill", ownPrefix + "xmark.circle.fill.svg"},
        {"plus", "list-add-symbolic"},
        {"plus.circle.fill", ownPrefix + "plus.circle.fill.svg"},
        {"minus.circle", ownPrefix + "minus.circle.svg"},
        {"minus.circle.fill", ownPrefix + "minus.circle.fill.svg"},
        {"chevron.left", "go-previous-symbolic"},
        {"chevron.up", "go-up-symbolic"},
        {"chevron.down", "go-down-symbolic"},
        {"lock.shield", "security-high-symbolic"},
        {"gearshape", "emblem-system-symbolic"},
        {"ellipsis", "view-more-horizontal-symbolic"},
        {"power", "system-shutdown-symbolic"},
        {"arrow.up.forward.app", "window-new-symbolic"},
        // The permission screens.
        {"accessibility", "preferences-desktop-accessibility-symbolic"},
        {"hand.tap", "input-touchpad-symbolic"},
        {"checkmark.circle.fill", ownPrefix + "checkmark.circle.fill.svg"},
        {"arrow.right", ownPrefix + "arrow.right.svg"},
        {"clock", ownPrefix + "clock.svg"},
        // The mixer page.
        {"hifispeaker.2", "audio-speakers-symbolic"},
        {"shield", "security-medium-symbolic"},
        {"exclamationmark.triangle.fill", "dialog-warning-symbolic"},
        // The clipboard studio page.
        {"text.badge.plus", ownPrefix + "text.badge.plus.svg"},
        // The workspace profiles page.
        {"ellipsis.circle", ownPrefix + "ellipsis.circle.svg"},
        {"play.fill", "media-playback-start-symbolic"},
        {"exclamationmark.circle.fill", "dialog-error-symbolic"},
        {"app.dashed", "application-x-executable-symbolic"},
        {"folder.fill", "folder-open-symbolic"},
        {"folder.badge.plus", "folder-new-symbolic"},
        // The workflows page and its steps.
        {"books.vertical", "accessories-dictionary-symbolic"},
        {"square.and.arrow.down", "folder-download-symbolic"},
        {"doc.on.doc.fill", "edit-copy-symbolic"},
        {"archivebox", "package-x-generic-symbolic"},
        {"lock", "changes-prevent-symbolic"},
        {"line.3.horizontal.decrease", "view-sort-descending-symbolic"},
        {"square.on.square", "edit-copy-symbolic"},
        {"location.slash", "location-services-disabled-symbolic"},
        {"arrow.down.right.and.arrow.up.left", "view-restore-symbolic"},
        {"pencil", "document-edit-symbolic"},
        // The Finder menu.
        {"doc.on.doc", "edit-copy-symbolic"},
        {"checkmark", "object-select-symbolic"},
        {"info.circle", ownPrefix + "info.circle.svg"},
        {"doc.badge.plus", "document-new-symbolic"},
        {"plus.square", "list-add-symbolic"},
        {"tray.2", ownPrefix + "tray.2.svg"},
        // The studio's file menu.
        {"pencil.tip.crop.circle", "document-edit-symbolic"},
        {"chevron.left.forwardslash.chevron.right", ownPrefix + "chevron.left.forwardslash.chevron.right.svg"},
        {"paperplane", "mail-send-symbolic"},
        {"star", "starred-symbolic"},
        // The drag shelf.
        {"tray.full.fill", "drive-removable-media-symbolic"},
        {"tray.and.arrow.down", "folder-download-symbolic"},
        {"rectangle.stack.badge.plus", "tab-new-symbolic"},
        {"text.alignleft", "format-justify-left-symbolic"},
        {"square.stack", "view-paged-symbolic"},
        {"pin.slash", ownPrefix + "pin.slash.svg"},
        // The media review's page.
        {"film.stack.fill", ownPrefix + "film.stack.fill.svg"},
        {"timeline.selection", ownPrefix + "timeline.selection.svg"},
        {"rectangle.split.2x1", "view-dual-symbolic"},
        {"scissors", "edit-cut-symbolic"},
        {"xmark.circle", ownPrefix + "xmark.circle.svg"},
        {"star.fill", "starred-symbolic"},
        {"star.slash", ownPrefix + "star.slash.svg"},
        {"backward.end.fill", "media-skip-backward-symbolic"},
        {"forward.end.fill", "media-skip-forward-symbolic"},
        {"backward.frame.fill", ownPrefix + "backward.frame.fill.svg"},
        {"forward.frame.fill", ownPrefix + "forward.frame.fill.svg"},
        {"pause.fill", "media-playback-pause-symbolic"},
        {"pause", "media-playback-pause-symbolic"},
        {"play", "media-playback-start-symbolic"},
        {"repeat", "media-playlist-repeat-symbolic"},
        {"speaker.slash", "audio-volume-muted-symbolic"},
        {"play.rectangle", ownPrefix + "play.rectangle.svg"},
        {"square.grid.3x3", ownPrefix + "square.grid.3x3.svg"},
    };
    return list;
}

const QHash<QString, QString>& table()
{
    // Built on the first lookup and then kept, so later lookups cost one hash access instead of a
    // walk through the list.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> hash;
        for (const auto& [name, icon] : entries()) {
            // The check has to come before the insert, which would replace the earlier icon
            // without a word. Where Qt's asserts are compiled out, the last row of a repeated name
            // wins.
            Q_ASSERT_X(!hash.contains(name), "plat::Symbols", qPrintable(name + QStringLiteral(" is listed twice")));
            hash.insert(name, icon);
        }
        return hash;
    }();
    return names;
}

// The scalable folders of an installed icon theme, in the order its index lists them.
QStringList scalableFolders(const QString& themeFolder)
{
    // An index is a few kilobytes; anything else (a huge file, a FIFO) is not read.
    constexpr qint64 indexLimit = 1024 * 1024;
    const Files::ReadResult index = Files::readRegular(themeFolder + QStringLiteral("/index.theme"), indexLimit);
    // A search path that does not hold the theme is an ordinary case: it adds no folders and the
    // other paths are still tried.
    if (index.status != Files::ReadStatus::ok)
        return {};
    QStringList folders;
    for (const QString& folder : IconThemeIndex::scalableFolders(index.bytes))
        folders.append(themeFolder + QLatin1Char('/') + folder);
    return folders;
}

// The theme's own file for a symbolic icon, found directly: the theme's icon loader would read
// the theme's index and cache, load its icon plug-in and read each file three times before the
// first frame can show it.
QString themeFile(const QString& iconName)
{
    // The folder list is fixed at the first call, from the search paths and theme name of that
    // moment. useTheme() must therefore have run before, and a theme set later does not change
    // where this function looks.
    static const QStringList folders = [] {
        QStringList all;
        for (const QString& root : QIcon::themeSearchPaths())
            all += scalableFolders(root + QLatin1Char('/') + QIcon::themeName());
        return all;
    }();
    const QString file = iconName + QStringLiteral(".svg");
    // The first hit wins: search paths in their order, and within one theme folder the order of
    // its index. A file in an earlier search path hides one of the same name in a later path.
    for (const QString& folder : folders) {
        QString path = folder + QLatin1Char('/') + file;
        if (QFileInfo::exists(path))
            return path;
    }
    // An empty path is the sign for Drawing to ask Qt's own icon loader instead.
    return {};
}

// What one symbol is drawn from: its SVG, parsed once, or the theme's icon where the file could
// not be found directly.
class Drawing {
public:
    // A source with the resource prefix is already a path and is opened as it is; any other is a
    // theme icon name and has to be searched for first.
    explicit Drawing(const QString& source)
    {
        const QString file = source.startsWith(ownPrefix) ? source : themeFile(source);
        if (!file.isEmpty())
            m_svg = std::make_unique<QSvgRenderer>(file);
        // A file that was found but does not parse is treated like one that was not found.
        // Dropping the renderer matters, because the other methods take a set m_svg to mean a
        // usable one.
        if (!m_svg || !m_svg->isValid()) {
            m_svg.reset();
            m_themed = QIcon::fromTheme(source);
        }
    }

    // Null only when both ways failed: no valid SVG and no icon from Qt's theme loader.
    bool isNull() const { return !m_svg && m_themed.isNull(); }

    // The symbol as large as fits in `size`, keeping its proportions, in its own colours.
    QPixmap pixmap(const QSize& size) const
    {
        // Qt's icon may return a pixmap smaller than asked, so callers that need an exact size
        // must check it, as paint() does.
        if (!m_svg)
            return m_themed.pixmap(size);
        // Scales the SVG's own size into the box: 32 by 16 asked to fit 24 by 24 becomes 24 by 12,
        // so the result can be narrower or lower than `size`.
        QSize fitted = m_svg->defaultSize();
        // QSize::scale turns a size with a zero side into the whole target box, which would invent
        // proportions. Such a size is left empty here and ends in the null pixmap below.
        if (!fitted.isEmpty())
            fitted.scale(size, Qt::KeepAspectRatio);
        // Also catches an empty request, for which no image could be painted on.
        if (fitted.isEmpty())
            return {};
        QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, and the SVG covers only part of it. The tinting
        // later relies on the uncovered pixels having zero alpha.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        m_svg->render(&painter);
        // The painter must let go of the image before its data is moved into the pixmap.
        painter.end();
        return QPixmap::fromImage(std::move(image));
    }

private:
    std::unique_ptr<QSvgRenderer> m_svg;
    QIcon m_themed;
};

// Uses the drawing's alpha as a stencil for the tint. An invalid tint means the symbol keeps its
// own colours, and a null pixmap is returned as it is, since no painter can open on it.
QPixmap tintedPixmap(const Drawing& drawing, const QSize& size, const QColor& tint)
{
    QPixmap pixmap = drawing.pixmap(size);
    if (!tint.isValid() || pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    // SourceIn replaces the colour and multiplies the alpha: under an opaque tint a pixel at alpha
    // 128 stays at 128 and an empty one stays empty, so soft edges survive. The default mode would
    // fill the whole rectangle.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), tint);
    painter.end();
    return pixmap;
}

// A symbol in one colour (another while its item is active), or in its own colours without a
// tint, drawn at a size only when a size is asked for, and kept: most icons are shown at one
// size, often never.
class TintedEngine : public QIconEngine {
public:
    TintedEngine(const Drawing* drawing, QColor tint, QColor activeTint)
        : m_drawing(drawing), m_tint(tint), m_activeTint(activeTint)
    {
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // Hovered and selected items count as active alike. Without a valid active tint the flag
        // stays false, so those modes share the normal pixmap instead of keeping a second, equal
        // one.
        const bool active = (mode == QIcon::Active || mode == QIcon::Selected) && m_activeTint.isValid();
        // The key names all that changes the result within one engine: an active icon at 18 by 18
        // is "18x18:1". The tints are fixed per engine and the on/off state does not alter the
        // drawing, so neither is part of it.
        const QString key = QStringLiteral("%1x%2:%3").arg(size.width()).arg(size.height()).arg(active);
        auto it = m_drawn.constFind(key);
        // A null result is stored too, so a size that yields nothing is not tried again at each
        // repaint.
        if (it == m_drawn.constEnd())
            it = m_drawn.insert(key, tintedPixmap(*m_drawing, size, active ? m_activeTint : m_tint));
        return it.value();
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rectangle is in logical units, but the pixmap is asked for in device pixels: 16 by
        // 16 on a display of ratio 2 draws at 32 by 32 and stays sharp when fitted back into the
        // rectangle.
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatioF(), mode, state));
    }
    // Answers without drawing, so a layout that only asks for an icon's size does not cause a
    // render.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // The clone shares the Drawing, which no engine owns, and starts with no pixmaps of its own.
    QIconEngine* clone() const override { return new TintedEngine(m_drawing, m_tint, m_activeTint); }

private:
    const Drawing* m_drawing; // kept for the program's life
    QColor m_tint;
    QColor m_activeTint;
    QHash<QString, QPixmap> m_drawn;
};

void useTheme()
{
    // The initialiser of a static runs once, so each caller may call this freely and only the
    // first call changes Qt's global theme settings.
    static const bool done = [] {
        registerOwnGlyphs();
        // Platforms without a desktop theme (offscreen, minimal) search only the resource folder.
        QStringList paths = QIcon::themeSearchPaths();
        // The system's icon folders are added behind the paths Qt already has and only where
        // missing. Existing paths thus keep their precedence, and no folder is searched twice.
        QStringList system = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                       QStandardPaths::LocateDirectory);
        system.append(QStringLiteral("/usr/share/icons"));
        for (const QString& path : system)
            if (!paths.contains(path))
                paths.append(path);
        QIcon::setThemeSearchPaths(paths);
        // A theme chosen by the desktop is kept. Only an empty name or "hicolor", the bare
        // fallback of the icon theme standard, is replaced, as it cannot be expected to hold the
        // symbolic icons in the table.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(done);
}

// Each symbol's drawing is made once: finding its file and parsing it are what cost. Null for
// names the table does not know and for icons the theme lacks.
const Drawing* drawing(const QString& name)
{
    static QHash<QString, std::shared_ptr<const Drawing>> made; // null where the theme lacks the icon
    // The test is on the iterator, not on the pointer: a stored null is a known answer, and
    // returning it spares a repeated search for an icon the theme lacks.
    if (const auto known = made.constFind(name); known != made.constEnd())
        return known.value().get();
    const auto it = table().constFind(name);
    // Unknown names are not remembered, so the hash can never grow beyond the names in the table.
    if (it == table().constEnd())
        return nullptr;
    // Must come before the Drawing is made: its constructor reads the glyph resource or fixes the
    // list of theme folders, and both depend on this setup.
    useTheme();
    auto found = std::make_shared<const Drawing>(it.value());
    if (found->isNull())
        found.reset();
    // The plain pointer stays valid after later inserts, because the hash moves only the shared
    // pointers and not the drawings, and no entry is ever removed. The engines rely on this when
    // they keep it.
    return made.insert(name, std::move(found)).value().get();
}

// A plain ring that stands in for a symbol without a drawing. Its measures are fractions of 32: at
// 32 pixels the stroke is 3 and the inset 6, which leaves a circle 20 wide; at 64 pixels all three
// double.
QPixmap neutralGlyph(int pixels, const QColor& tint)
{
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double stroke = pixels * 3.0 / 32.0;
    // Without a valid tint the ring is a mid grey.
    painter.setPen(QPen(tint.isValid() ? tint : QColor(0x80, 0x80, 0x88), stroke));
    const double inset = pixels * 6.0 / 32.0;
    painter.drawEllipse(QRectF(inset, inset, pixels - 2 * inset, pixels - 2 * inset));
    painter.end();
    return pixmap;
}

} // namespace

QStringList names()
{
    // Read from the list rather than the hash, whose order is unspecified.
    QStringList all;
    for (const auto& entry : entries())
        all.append(entry.first);
    return all;
}

bool has(const QString& name)
{
    // Tells only that the table knows the name. The theme may still lack the icon, in which case
    // icon() returns a null one.
    return table().contains(name);
}

QIcon icon(const QString& name, const QColor& tint)
{
    // The invalid colour means no separate active tint, so hovered and selected items look like
    // the others.
    return icon(name, tint, QColor());
}

QIcon icon(const QString& name, const QColor& tint, const QColor& activeTint)
{
    const Drawing* source = drawing(name);
    // The QIcon takes ownership of the engine, and nothing is rendered until a size is asked for.
    // A caller can test the result with isNull() and use fallback() instead.
    return source ? QIcon(new TintedEngine(source, tint, activeTint)) : QIcon();
}

QIcon fallback(const QColor& tint)
{
    // Made at one fixed size of 32 pixels, unlike the engine's icons, which are drawn anew for
    // each size.
    return QIcon(neutralGlyph(32, tint));
}

// Draws the symbol in the largest square centred in the rectangle. Unlike icon(), it shows the
// neutral ring for a symbol that has no drawing, and a known symbol without a valid tint comes out
// black rather than in its own colours.
void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& tint)
{
    const double side = std::min(rect.width(), rect.height());
    // An empty or negative rectangle has no room for a glyph and would ask for a pixmap without
    // pixels.
    if (side <= 0)
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Rounded up so that the pixmap is never coarser than the target: a side of 13.2 at ratio 2 is
    // 26.4 and becomes 27 pixels.
    const int pixels = int(std::ceil(side * ratio));
    // The cache is shared by the whole application, hence the prefix. Size and colour are part of
    // the key as the tint is baked into the pixmap: "pin" at 27 pixels in opaque blue is
    // "symbol:pin:27:ff0000ff".
    const QString key = QStringLiteral("symbol:%1:%2:%3").arg(name).arg(pixels).arg(tint.rgba(), 0, 16);
    QPixmap pixmap;
    // Qt may drop cached pixmaps at any time to stay within its limit, so a miss is normal and
    // simply draws again from the kept Drawing.
    if (!QPixmapCache::find(key, &pixmap)) {
        const Drawing* source = drawing(name);
        if (!source) {
            pixmap = neutralGlyph(pixels, tint);
        } else {
            pixmap = source->pixmap(QSize(pixels, pixels));
            // Needed mainly for icons from Qt's loader, which may come smaller than asked; they
            // are enlarged until they reach the edge of the square.
            if (pixmap.size() != QSize(pixels, pixels))
                pixmap = pixmap.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            // A theme pixmap can carry a device pixel ratio of its own. At 1 the painter's units
            // are the pixmap's pixels, which is how pixmap.rect() counts them.
            pixmap.setDevicePixelRatio(1);
            QPainter tinter(&pixmap);
            tinter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tinter.fillRect(pixmap.rect(), tint.isValid() ? tint : QColor(Qt::black));
            // Ended before the pixmap is put in the cache, so that no painter is still open on it
            // when it is shared.
            tinter.end();
        }
        QPixmapCache::insert(key, pixmap);
    }
    // For a 40 by 20 rectangle at the origin the side is 20 and the square starts at x 10, y 0.
    const QRectF target(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

} // namespace plat::Symbols
