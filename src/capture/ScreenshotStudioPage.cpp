/*
 * Turns the studio model's state into titles, menus and enabled flags, and turns gestures and menu
 * choices back into changes to that model. An edit follows one pattern: copy a value out of the
 * kit, change the copy, hand the whole value back through its setter. Suggested boxes wait in the
 * kit's possible list until they are covered, ignored or dismissed, and while some remain, copying
 * and exporting are held back. The page is just two pointers, so menu actions carry a copy of it,
 * and the kit and Center must outlive those menus.
 */
#include "capture/ScreenshotStudioPage.h"

#include "app/Center.h"
#include "capture/CreativeKit.h"
#include "capture/StudioGeometry.h"
#include "platform/Pasteboard.h"
#include "workflows/StudioKeys.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using plat::MenuItem;

// Boxes this small or smaller in either direction are a click, not a drag.
constexpr double smallestBox = 0.002;

// Tabs and the space separators: the white space a typed name may carry at its ends.
bool whiteSpace(QChar c)
{
    // Line breaks belong to neither group, so a name made only of them counts as typed.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

MenuItem disabledUnless(MenuItem item, bool enabled)
{
    item.enabled = enabled;
    return item;
}

} // namespace

bool ScreenshotStudioPage::locked() const
{
    return center->state(PermissionKey::screen()) != PermissionState::granted;
}

void ScreenshotStudioPage::run(const QString& tool) const
{
    center->perform(tool);
}

QString ScreenshotStudioPage::clearTitle() const
{
    return kit->hasUnsavedEdits() ? clearAsking : clearNow;
}

void ScreenshotStudioPage::clear() const
{
    if (kit->hasUnsavedEdits() && !kit->confirmDiscard())
        return;
    kit->load(std::nullopt, cleared, false);
}

plat::MenuModel ScreenshotStudioPage::canvasMenu() const
{
    CreativeKit* studio = kit;
    const bool reviewing = !studio->possible().isEmpty();
    // The actions run after this method has returned, so they hold a copy of the page, not this.
    // The enabled flags, by contrast, are fixed as the menu is built.
    const ScreenshotStudioPage page = *this;
    plat::MenuModel menu;
    menu.add(disabledUnless(MenuItem::make(studio->before() ? showEdited : compareOriginal,
                                           [studio] { studio->setBefore(!studio->before()); }),
                            !reviewing));
    auto tools = std::make_shared<plat::MenuModel>(toolMenu);
    for (const QString& tool : {CreativeKit::redactTool, CreativeKit::outlineTool, CreativeKit::numberTool})
        tools->add(MenuItem::make(tool, [page, tool] { page.chooseTool(tool); }));
    MenuItem toolItem = MenuItem::make(toolMenu);
    toolItem.submenu = tools;
    menu.add(toolItem);
    menu.add(disabledUnless(MenuItem::make(undoLast, [page] { page.undo(); }), !studio->marks().isEmpty()));
    menu.add(MenuItem::make(reviewPrivate, [studio] { studio->scan(true); }));
    menu.addSeparator();
    menu.add(MenuItem::make(stitchTitle, [studio] { studio->selectFile(true); }));
    MenuItem scroll = MenuItem::make(locked() ? lockedScroll : newScroll, [page] { page.run(StudioKeys::scroll); });
    if (locked()) {
        scroll.symbol = QStringLiteral("lock.fill");
        scroll.symbolTintRed = true;
    }
    menu.add(scroll);
    if (!studio->presets().empty()) {
        MenuItem apply = MenuItem::make(applyTitle);
        apply.submenu = std::make_shared<plat::MenuModel>(applyMenu(true));
        menu.add(apply);
    }
    menu.addSeparator();
    menu.add(disabledUnless(MenuItem::make(copyRecognized, [studio] { studio->scan(false); }), !reviewing));
    menu.add(disabledUnless(MenuItem::make(copyEdited, [studio] { studio->exportImage(true); }), !reviewing));
    menu.add(disabledUnless(MenuItem::make(exportEdited, [studio] { studio->exportImage(false); }), !reviewing));
    return menu;
}

QList<QRectF> ScreenshotStudioPage::overlays() const
{
    // Suggestions come first so that a place here is also a place in possible(). With three of
    // them, the box being dragged gets place 3, which cover and ignore turn away.
    QList<QRectF> boxes = kit->possible();
    if (kit->pendingBox())
        boxes.append(*kit->pendingBox());
    return boxes;
}

plat::MenuModel ScreenshotStudioPage::overlayMenu(int index) const
{
    const ScreenshotStudioPage page = *this;
    plat::MenuModel menu;
    menu.add(MenuItem::make(coverLine, [page, index] { page.cover(index); }));
    menu.add(MenuItem::make(ignoreMatch, [page, index] { page.ignore(index); }));
    return menu;
}

void ScreenshotStudioPage::cover(int index) const
{
    QList<QRectF> possible = kit->possible();
    if (index < 0 || index >= possible.size())
        return;
    // Taking a box out shifts the later ones: after covering 1 of three, the old 2 sits at 1. An
    // index is good only for the list it was read from.
    const QRectF box = possible.takeAt(index);
    kit->setPossible(possible);
    QList<PixelMark> marks = kit->marks();
    marks.append(PixelMark::redact(box));
    kit->setMarks(marks);
}

void ScreenshotStudioPage::ignore(int index) const
{
    QList<QRectF> possible = kit->possible();
    if (index < 0 || index >= possible.size())
        return;
    possible.removeAt(index);
    kit->setPossible(possible);
}

void ScreenshotStudioPage::dragChanged(const QPointF& start, const QPointF& current, const QRectF& image) const
{
    // Only the start must lie on the image; the pointer may leave it later in the drag. Number
    // draws no box, as its mark is made on release.
    if (kit->drawing() == CreativeKit::numberTool || !StudioGeometry::onImage(start, image))
        return;
    kit->setPendingBox(StudioGeometry::box(start, current, image));
}

void ScreenshotStudioPage::dragEnded(const QPointF& start, const QPointF& end, const QRectF& image) const
{
    // A gesture begun off the image adds nothing, but the pending box is cleared below in either
    // case.
    if (StudioGeometry::onImage(start, image)) {
        QList<PixelMark> marks = kit->marks();
        const auto box = kit->pendingBox();
        if (kit->drawing() == CreativeKit::numberTool) {
            // The step goes where the pointer was released, not where it was pressed.
            marks.append(PixelMark::step(StudioGeometry::normalised(end, image)));
            kit->setMarks(marks);
        } else if (box && box->width() > smallestBox && box->height() > smallestBox) {
            // Both sides must exceed the limit, so 0.3 by 0.001 adds no mark. Any tool here other
            // than Redact gives an outline.
            marks.append(kit->drawing() == CreativeKit::redactTool ? PixelMark::redact(*box)
                                                                   : PixelMark::outline(*box));
            kit->setMarks(marks);
        }
    }
    kit->setPendingBox(std::nullopt);
}

void ScreenshotStudioPage::chooseTool(const QString& tool) const
{
    kit->setDrawing(tool);
    kit->setBefore(false);
}

void ScreenshotStudioPage::undo() const
{
    QList<PixelMark> marks = kit->marks();
    if (marks.isEmpty())
        return;
    marks.removeLast();
    kit->setMarks(marks);
}

QString ScreenshotStudioPage::hint() const
{
    return kit->drawing() == CreativeKit::numberTool ? numberHint : dragHint;
}

void ScreenshotStudioPage::useTheme(int theme) const
{
    PixelStyle style = kit->style();
    style.theme = theme;
    kit->setStyle(style);
}

QString ScreenshotStudioPage::backgroundColors(int theme)
{
    const PixelStyle::Theme& colors = PixelStyle::themes.at(size_t(theme));
    // The mask drops the alpha byte and the padding keeps leading zeros, so 0xFF00000A becomes
    // #00000A.
    return QStringLiteral("#%1   #%2")
        .arg(colors.start.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .arg(colors.end.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .toUpper();
}

plat::MenuModel ScreenshotStudioPage::swatchMenu(int theme) const
{
    const ScreenshotStudioPage page = *this;
    plat::MenuModel menu;
    menu.add(
        MenuItem::make(usePrefix + PixelStyle::themes.at(size_t(theme)).name, [page, theme] { page.useTheme(theme); }));
    menu.add(MenuItem::make(copyColors, [theme] {
        plat::Pasteboard& board = plat::Pasteboard::general();
        board.clearContents();
        board.setString(backgroundColors(theme));
    }));
    return menu;
}

void ScreenshotStudioPage::resetStyle() const
{
    kit->setStyle(PixelStyle());
}

bool ScreenshotStudioPage::canSavePreset() const
{
    const QString& name = kit->presetName();
    // The bounds stop the two ends from crossing: for a space and a tab, from reaches 2 and meets
    // to, so nothing is left; for an a between two spaces they stop at 1 and 2, and one character
    // remains.
    qsizetype from = 0, to = name.size();
    while (from < to && whiteSpace(name.at(from)))
        ++from;
    while (to > from && whiteSpace(name.at(to - 1)))
        --to;
    return to > from;
}

void ScreenshotStudioPage::applyPreset(const QString& name, bool showEdited) const
{
    const auto found = kit->presets().find(name);
    if (found == kit->presets().end())
        return;
    kit->setStyle(found->second);
    if (showEdited)
        kit->setBefore(false);
}

void ScreenshotStudioPage::removePreset(const QString& name) const
{
    CreativeKit::Presets presets = kit->presets();
    // Erasing by key reports how many entries went; with zero the model and the stored presets
    // stay untouched.
    if (presets.erase(name) == 0)
        return;
    kit->setPresets(presets);
    kit->persistPresets();
}

plat::MenuModel ScreenshotStudioPage::applyMenu(bool showEdited) const
{
    const ScreenshotStudioPage page = *this;
    plat::MenuModel menu(applyTitle);
    // Each action copies its name out of the map, so it stays valid if that preset is removed
    // before the choice; applyPreset then finds nothing and returns.
    for (const auto& [name, style] : kit->presets())
        menu.add(MenuItem::make(name, [page, name = name, showEdited] { page.applyPreset(name, showEdited); }));
    return menu;
}

plat::MenuModel ScreenshotStudioPage::removeMenu() const
{
    const ScreenshotStudioPage page = *this;
    plat::MenuModel menu(removeTitle);
    for (const auto& [name, style] : kit->presets())
        menu.add(MenuItem::make(name, [page, name = name] { page.removePreset(name); }));
    return menu;
}

QString ScreenshotStudioPage::themeName(const PixelStyle& style)
{
    return style.drawnTheme().name;
}

bool ScreenshotStudioPage::outputEnabled() const
{
    return kit->possible().isEmpty() && kit->preview() && !kit->before();
}

QString ScreenshotStudioPage::percent(double value)
{
    // Converting a NaN, an infinity or a value too large for qint64 is undefined, so these and
    // anything beyond 1e15 show a dash. Otherwise 45.7 gives 45%, and 28.999999999999996 gains
    // about 0.00000003 and gives 29%.
    if (!std::isfinite(value) || std::abs(value) > 1e15)
        return QStringLiteral("–%");
    // A value that lands a hair under a whole number after scaling (0.29 × 100) is that number.
    return QString::number(qint64(value + 1e-9 * std::max(1.0, std::abs(value)))) + QLatin1Char('%');
}

QString ScreenshotStudioPage::matchCount(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" possible matches. Check for missed details.");
}

void ScreenshotStudioPage::coverAll() const
{
    // The covers are gathered in a copy and set once: two marks and three suggestions make five
    // marks. They are separate marks, so undo takes them back one at a time.
    QList<PixelMark> marks = kit->marks();
    for (const QRectF& box : kit->possible())
        marks.append(PixelMark::redact(box));
    kit->setMarks(marks);
    kit->setPossible({});
    kit->setCaption(reviewCovers);
}

void ScreenshotStudioPage::dismiss() const
{
    // Drops the suggestions without marking them, which also lifts the hold that outputEnabled and
    // the canvas menu put on copying and exporting.
    kit->setPossible({});
}
