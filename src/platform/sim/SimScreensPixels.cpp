// The displays' pixels: the desktop, the menu bar and the simulated windows with their content.

#include "platform/sim/SimScreens.h"

#include "platform/AX.h"
#include "platform/CodeReader.h"
#include "platform/Sim.h"
#include "platform/Workspace.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// The window chrome, in points; the buttons sit where SimWindows puts their elements.
constexpr double titleBarHeight = SimWindows::titleBarHeight;
constexpr double cornerRadius = 10;
constexpr double buttonSide = 14;
constexpr double buttonInset = 8;
// Measured from one button's left edge to the next, so the three buttons start 8, 28 and 48 points
// from the window's left side with 6 points between them, and the last ends at 62.
constexpr double buttonPitch = 20;
constexpr double buttonTop = 6;
constexpr double contentInset = 16;
constexpr double lineSpacing = 1.6; // line height per text size
constexpr double textInset = 6;     // texts of a window's accessible contents from their frame's sides
const QString fontFamily = QStringLiteral("DejaVu Sans");

// The size is in painter units, which are points once `place` has scaled the painter, so the same
// text covers twice the pixels at scale 2. It is rounded to a whole number and kept at 1 or more,
// because Qt rejects a pixel size of zero or less.
QFont font(double size, bool bold = false)
{
    QFont font(fontFamily);
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Gives nothing when the position or size is missing, or when the width or height is zero or
// negative, so callers never draw or hit-test a degenerate rectangle.
std::optional<QRectF> frameOf(SimAX::NodeId node)
{
    const SimAX& ax = Sim::instance().ax();
    const QVariant position = ax.attribute(node, AX::Attribute::position);
    const QVariant size = ax.attribute(node, AX::Attribute::size);
    if (!position.isValid() || !size.isValid())
        return std::nullopt;
    const QRectF frame(position.toPointF(), size.toSizeF());
    if (frame.isEmpty())
        return std::nullopt;
    return frame;
}

// The on-screen windows, back to front, with their frames.
std::vector<std::pair<SimAX::NodeId, QRectF>> windowStack()
{
    const SimAX& ax = Sim::instance().ax();
    std::vector<std::pair<SimAX::NodeId, QRectF>> windows;
    // The stack's order is kept, since `pixels` paints it forwards and `windowAt` searches it
    // backwards. A window without a usable frame is left out, so for drawing, capture and
    // hit-testing alike it is not there.
    for (SimAX::NodeId node : ax.screenStack()) {
        if (ax.attribute(node, AX::Attribute::role).toString() != AX::Role::window)
            continue;
        if (const auto frame = frameOf(node))
            windows.emplace_back(node, *frame);
    }
    return windows;
}

// A window whose application keeps no drawn content of its own (a Finder window) shows what its
// accessibility tree holds: selected rows and icons highlighted, texts, icons with their titles.
void drawAccessibleContents(QPainter& painter, SimAX::NodeId window)
{
    const SimAX& ax = Sim::instance().ax();
    // `pending` is a stack for a depth-first walk. The children are reversed so that the first is
    // popped first: with children A and B, and A1 inside A, the drawing order is A, A1, B.
    std::vector<SimAX::NodeId> pending = ax.children(window);
    std::reverse(pending.begin(), pending.end());
    painter.setFont(font(13));
    while (!pending.empty()) {
        const SimAX::NodeId node = pending.back();
        pending.pop_back();
        const QString role = ax.attribute(node, AX::Attribute::role).toString();
        if (role == AX::Role::window || role == AX::Role::sheet)
            continue; // sheets are windows of their own
        const auto frame = frameOf(node);
        // The highlight is translucent and drawn before the node's own text. A parent comes before
        // its children, so a selected row's tint also lies beneath the texts in its cells.
        if (frame && ax.attribute(node, AX::Attribute::selected).toBool())
            painter.fillRect(*frame, QColor(0, 99, 225, 70));
        if (frame && (role == AX::Role::staticText || role == AX::Role::textField)) {
            painter.setPen(QColor(30, 30, 30));
            const QRectF text = frame->adjusted(textInset, 0, -textInset, 0);
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(ax.attribute(node, AX::Attribute::value).toString(),
                                                              Qt::ElideMiddle, int(text.width())));
        } else if (frame && role == AX::Role::image) {
            painter.fillRect(frame->adjusted(2, 0, -2, 0), QColor(150, 170, 200));
        } else if (frame && role == AX::Role::icon) {
            // The glyph is 40 by 48 points, centred 8 points below the frame's top. The title gets
            // what is left under it: a frame 100 points high leaves 100 - 56 - 4 = 40 points.
            const QRectF glyph(frame->center().x() - 20, frame->top() + 8, 40, 48);
            painter.fillRect(glyph, QColor(150, 170, 200));
            painter.setPen(QColor(30, 30, 30));
            const QRectF label(frame->left() + 4, glyph.bottom() + 4, frame->width() - 8,
                               frame->bottom() - glyph.bottom() - 4);
            painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
                             painter.fontMetrics().elidedText(ax.attribute(node, AX::Attribute::title).toString(),
                                                              Qt::ElideMiddle, int(label.width())));
        }
        // Reached for nodes without a frame too: they draw nothing themselves, but their
        // descendants may. Pushing the children in reverse on top of the stack puts them before
        // the node's remaining siblings.
        const std::vector<SimAX::NodeId> children = ax.children(node);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

// The visible part of a window's page, its pixels copied unscaled where the display's scale is the
// page's, so that a capture of the area gives the page's own rows.
void drawPage(QPainter& painter, const SimWindows::Content& content, const QRectF& area)
{
    const double ratio = content.page.devicePixelRatio();
    const QSizeF size = content.page.deviceIndependentSize();
    // Only the part of the page below the scroll offset can fill the area. With an area 600 points
    // high, a page of 1000 and an offset of 700, just 300 points are drawn and the window's white
    // background shows below. An offset at or past the page's end leaves nothing to draw.
    const double height = std::min(area.height(), size.height() - content.pageOffset);
    const double width = std::min(area.width(), size.width());
    if (height <= 0 || width <= 0)
        return;
    painter.save();
    // Smoothing would blend neighbouring rows whenever the target does not fall exactly on whole
    // pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The target rectangle is in points but the source rectangle is in the image's own pixels,
    // hence the ratio: an offset of 100 points in a page of ratio 2 starts at pixel row 200.
    painter.drawImage(QRectF(area.topLeft(), QSizeF(width, height)), content.page,
                      QRectF(0, content.pageOffset * ratio, width * ratio, height * ratio));
    painter.restore();
}

// Draws the window at its frame (points, in the painter's coordinates).
void drawWindow(QPainter& painter, SimAX::NodeId node, const QRectF& frame)
{
    // One path serves as background, clip and border, so the three always agree on the rounded
    // corners.
    const QPainterPath outline = [&] {
        QPainterPath path;
        path.addRoundedRect(frame, cornerRadius, cornerRadius);
        return path;
    }();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, QColor(255, 255, 255));
    // Cuts the square title bar and any overlong content at the rounded outline. The clip lasts
    // until the restore below, which brings back the caller's own.
    painter.setClipPath(outline);
    const QRectF titleBar(frame.topLeft(), QSizeF(frame.width(), titleBarHeight));
    painter.fillRect(titleBar, QColor(232, 232, 232));
    painter.setPen(QColor(200, 200, 200));
    painter.drawLine(titleBar.bottomLeft(), titleBar.bottomRight());
    const QColor buttons[3] = {QColor(255, 95, 87), QColor(254, 188, 46), QColor(40, 200, 64)};
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(buttons[i]);
        painter.drawEllipse(
            QRectF(frame.left() + buttonInset + i * buttonPitch, frame.top() + buttonTop, buttonSide, buttonSide));
    }
    const QString title = Sim::instance().ax().attribute(node, AX::Attribute::title).toString();
    painter.setPen(QColor(60, 60, 60));
    painter.setFont(font(13, true));
    // The text starts 68 points in, clear of the buttons. The title is shortened to the window's
    // width less 68 points on both sides, so a window 600 points wide allows it 464.
    painter.drawText(titleBar.adjusted(buttonInset + 3 * buttonPitch, 0, -buttonInset, 0), Qt::AlignCenter,
                     painter.fontMetrics().elidedText(title, Qt::ElideRight,
                                                      int(titleBar.width() - 2 * (buttonInset + 3 * buttonPitch))));

    // Content is layered in a fixed order: page, lines, codes, pictures, so later kinds cover
    // earlier ones. A null pointer means the application keeps none, and the accessibility tree is
    // drawn instead.
    if (const SimWindows::Content* content = Sim::instance().windows().content(node)) {
        const QPointF origin(frame.left(), frame.top() + titleBarHeight);
        if (!content->page.isNull())
            drawPage(painter, *content, QRectF(origin, QSizeF(frame.width(), frame.height() - titleBarHeight)));
        painter.setFont(font(content->textSize));
        painter.setPen(QColor(20, 20, 20));
        const double lineHeight = content->textSize * lineSpacing;
        // Lines are not wrapped, so each keeps its own slot: at text size 15 the line height is
        // 24, and the third line starts 16 + 2 * 24 = 64 points below the title bar.
        for (int i = 0; i < content->lines.size(); ++i)
            painter.drawText(QRectF(origin.x() + contentInset, origin.y() + contentInset + i * lineHeight,
                                    frame.width() - 2 * contentInset, lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, content->lines[i]);
        // Code and picture frames are relative to the content's top-left corner under the title
        // bar, so they move with the window. Each image is stretched to its frame, and a code that
        // yields no image is skipped.
        for (const auto& code : content->codes) {
            const QImage image = CodeReader::qrCode(code.text);
            if (!image.isNull())
                painter.drawImage(code.frame.translated(origin), image);
        }
        for (const auto& picture : content->pictures)
            painter.drawImage(picture.frame.translated(origin), picture.image);
    } else {
        drawAccessibleContents(painter, node);
    }
    // Drops the clip before the border is stroked. The line is centred on the outline, so with the
    // clip still set its outer half would be lost.
    painter.restore();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.restore();
}

void drawMenuBar(QPainter& painter, const Screen& screen, const QRectF& display)
{
    const double height = std::max(screen.menuBarHeight, screen.safeAreaTop);
    const QRectF bar(display.topLeft(), QSizeF(display.width(), height));
    painter.fillRect(bar, QColor(246, 246, 246, 220));
    if (screen.hasNotch() && screen.notchAreas.size() == 2) {
        // The housing fills the gap between the two areas: for the built-in display it runs from
        // 662 to 850, 188 points wide. Only horizontal positions are taken from them, because
        // these areas are measured from the bottom, unlike `display`.
        const double left = screen.notchAreas[0].right() - screen.frame.left();
        const double right = screen.notchAreas[1].left() - screen.frame.left();
        QPainterPath housing;
        // The shape starts 10 points above the display, which pushes its rounded upper corners out
        // of the image. Only the lower two corners are seen.
        housing.addRoundedRect(QRectF(display.left() + left, display.top() - 10, right - left, height + 10), 10, 10);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(housing, Qt::black);
        painter.restore();
    }
    if (!screen.isMain)
        return;
    const auto front = Workspace::shared().frontmostApplication();
    if (!front)
        return;
    painter.setPen(QColor(30, 30, 30));
    painter.setFont(font(13, true));
    painter.drawText(QRectF(display.left() + 40, display.top(), 300, height), Qt::AlignLeft | Qt::AlignVCenter,
                     front->localizedName());
}

// A painter on `image` in global top-left points, `origin` at the image's top-left corner.
void place(QPainter& painter, const QPointF& origin, double scale)
{
    // The scale has to be set before the translation, so that the origin is subtracted in points.
    // With origin (100, 50) and scale 2, the point (110, 60) lands on pixel (20, 20).
    painter.scale(scale, scale);
    painter.translate(-origin);
}

} // namespace

QImage SimScreens::pixels(quint32 displayId) const
{
    const auto screen =
        std::find_if(m_screens.begin(), m_screens.end(), [&](const Screen& s) { return s.displayId == displayId; });
    if (screen == m_screens.end())
        return {};
    // Screen frames have their origin at the bottom, while window frames are in top-left points.
    // Everything drawn below uses the flipped rectangle.
    const QRectF display = Screens::flipped(screen->frame);
    // The built-in display's 1512 by 982 points at scale 2 give 3024 by 1964 pixels. The format
    // has no alpha, and the gradient covers the whole image before anything else is drawn.
    QImage image(int(std::lround(display.width() * screen->scale)), int(std::lround(display.height() * screen->scale)),
                 QImage::Format_RGB32);
    QPainter painter(&image);
    place(painter, display.topLeft(), screen->scale);
    QLinearGradient desktop(display.topLeft(), display.bottomLeft());
    desktop.setColorAt(0, QColor(58, 110, 165));
    desktop.setColorAt(1, QColor(167, 199, 231));
    painter.fillRect(display, desktop);
    painter.setClipRect(display);
    for (const auto& [node, frame] : windowStack())
        if (frame.intersects(display))
            drawWindow(painter, node, frame);
    // Drawn after the windows, so that the bar and the housing cover any window reaching under
    // them.
    drawMenuBar(painter, *screen, display);
    return image;
}

QImage SimScreens::windowPixels(SimAX::NodeId window) const
{
    const auto windows = windowStack();
    const auto found = std::find_if(windows.begin(), windows.end(), [&](const auto& w) { return w.first == window; });
    if (found == windows.end())
        return {};
    const QRectF frame = found->second;
    // The display holding the window's centre decides the scale, so a window straddling two
    // displays takes that of the one with its middle. If no display holds the centre, the first
    // display's scale is used, or 1 when there are no displays.
    double scale = m_screens.empty() ? 1 : m_screens.front().scale;
    for (const Screen& screen : m_screens)
        if (Screens::flipped(screen.frame).contains(frame.center()))
            scale = screen.scale;
    QImage image(int(std::lround(frame.width() * scale)), int(std::lround(frame.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. Clearing it is what leaves the corners outside the
    // rounded outline transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    place(painter, frame.topLeft(), scale);
    drawWindow(painter, window, frame);
    return image;
}

SimAX::NodeId SimScreens::windowAt(const QPointF& topLeftPoint) const
{
    const auto windows = windowStack();
    // The list runs back to front, so the first hit from its end is the frontmost window. The test
    // uses the plain rectangle, so a point just outside a rounded corner still counts as inside.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (it->second.contains(topLeftPoint))
            return it->first;
    return 0;
}

} // namespace plat
