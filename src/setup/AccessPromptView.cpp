/*
 * Builds the prompt card once from an intent and after that swaps only its middle box. The
 * constructor lays out the header, the resume text and the expiry line, then refreshBox puts in
 * the box for the key that Center reports as expanded, or the verifying line when there is none.
 * Signals from Center lead back to refreshBox. Sizing runs apart from this: events from the card
 * or the parent reach eventFilter, and place then fits and centres the view. Cancel and Escape
 * both call dismissAccess on Center; nothing here closes the view itself.
 */
#include "setup/AccessPromptView.h"

#include "app/Center.h"
#include "setup/AccessInstructionsView.h"
#include "setup/AccessPrompt.h"
#include "setup/PermissionPresentation.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/Shadow.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SpinnerView.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

using Weight = Fonts::Weight;

constexpr int headerSpacing = 13;
constexpr double iconSide = 42;
constexpr int titleSpacing = 3;
constexpr double eyebrowSize = 10.5;
constexpr double eyebrowTracking = 1.1;
constexpr double titleSize = 19;
constexpr double titleTracking = -0.4;
constexpr int titleLines = 2;
constexpr double resumeSize = 13;
constexpr double resumeLineSpacing = 2;
constexpr int boxSpacing = 12;
constexpr int boxPadding = 15;
constexpr double boxRadius = 14;
constexpr double boxOpacity = 0.04;
constexpr double keyTitleSize = 14;
constexpr double verifyingSize = 13;
constexpr int verifyingSpacing = 8;
constexpr double expirySize = 11.5;
constexpr int expirySpacing = 5;
constexpr double shadowOpacity = 0.2;
constexpr double shadowRadius = 30;
constexpr double shadowDrop = 10;

// The card with its shadow, in the room left around it. Clicks on the card stay on it; clicks
// in the room around it go on to the backdrop, as they would on a Mac.
class Card : public QWidget {
public:
    explicit Card(QWidget* parent = nullptr) : QWidget(parent) { followAppearance(this); }
    // The visible card, inset by shadowRoom on each side: a widget 616 wide has a face 544 wide.
    QRectF face() const
    {
        const int room = AccessPromptView::shadowRoom;
        return QRectF(rect()).adjusted(room, room, -room, -room);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The shadow goes first so that the card covers its middle. Painting is clipped to the
        // widget, so the shadow shows only in the room that face() leaves.
        Shadow::paint(painter, ContinuousRect::path(face(), AccessPromptView::radius),
                      Color::withOpacity(Color::shade(), shadowOpacity), shadowRadius, QPointF(0, shadowDrop));
        SheetCard::paint(painter, face(), AccessPromptView::radius);
    }
    // An event left unaccepted goes on to the parent widget. The test uses the bounding rectangle
    // of the face, so the slivers outside its rounded corners still count as the card.
    void mousePressEvent(QMouseEvent* event) override { event->setAccepted(face().contains(event->position())); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->setAccepted(face().contains(event->position())); }
};

// The current permission's box: a faint ink wash with rounded corners.
class KeyBox : public QWidget {
public:
    explicit KeyBox(QWidget* parent) : QWidget(parent)
    {
        setSizePolicy(TextBlock::fillingWidth());
        followAppearance(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ContinuousRect::path(QRectF(rect()), boxRadius), Color::ink().resolved(boxOpacity));
    }
};

} // namespace

AccessPromptView::AccessPromptView(Center& center, AccessIntent intent, QWidget* parent)
    : QScrollArea(parent), m_center(center), m_intent(std::move(intent)), m_card(new Card())
{
    setObjectName(viewName);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // place() sizes the card itself; a resizable widget would be fitted to the viewport instead.
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);

    // The margin is 36 + 23 = 59 on each side, which leaves 616 - 118 = 498 for the content.
    const int room = shadowRoom + padding;
    m_column = new QVBoxLayout(m_card);
    m_column->setContentsMargins(room, room, room, room);
    m_column->setSpacing(spacing);

    const Feature& feature = m_intent.feature;
    auto* header = new QHBoxLayout();
    header->setSpacing(headerSpacing);
    header->addWidget(new AccentIcon(feature.symbol(), Groups::color(feature.group), iconSide, m_card), 0,
                      Qt::AlignVCenter);
    auto* titles = new QWidget(m_card);
    titles->setSizePolicy(TextBlock::fillingWidth());
    auto* stack = new QVBoxLayout(titles);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(titleSpacing);
    auto* eyebrow = new TextBlock(AccessPrompt::eyebrow, Fonts::system(eyebrowSize, Weight::semibold, eyebrowTracking),
                                  Color::soft(), titles);
    eyebrow->setObjectName(eyebrowName);
    eyebrow->setWrapping(false);
    stack->addWidget(eyebrow);
    auto* title =
        TextBlock::filling(m_intent.title, Fonts::system(titleSize, Weight::bold, titleTracking), Color::ink(), titles);
    title->setObjectName(titleName);
    title->setMaximumLines(titleLines);
    stack->addWidget(title);
    header->addWidget(titles, 1, Qt::AlignVCenter);
    auto* cancel = new SoftButton(AccessPrompt::cancelTitle, SoftButton::Emphasis::plain, m_card);
    cancel->setObjectName(cancelName);
    connect(cancel, &SoftButton::clicked, this, [this] { m_center.dismissAccess(); });
    header->addWidget(cancel, 0, Qt::AlignVCenter);
    m_column->addLayout(header);

    // Escape cancels from anywhere in the window, except while a shortcut is being recorded over
    // the prompt: then the recorder takes the key.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    // recordingChanged reports only later changes, so the starting state is set here for a prompt
    // built while a recording is already on.
    escape->setEnabled(!center.recording());
    connect(escape, &QShortcut::activated, this, [this] { m_center.dismissAccess(); });
    connect(&center, &Center::recordingChanged, escape, [this, escape] { escape->setEnabled(!m_center.recording()); });

    auto* resume =
        TextBlock::filling(AccessPrompt::resumeText(m_intent), Fonts::system(resumeSize), Color::soft(), m_card);
    resume->setObjectName(resumeName);
    resume->setLineSpacing(resumeLineSpacing);
    m_column->addWidget(resume);

    auto* expiry = new QWidget(m_card);
    expiry->setObjectName(expiryName);
    expiry->setSizePolicy(TextBlock::fillingWidth());
    auto* line = new QHBoxLayout(expiry);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(expirySpacing);
    line->addWidget(new SymbolIcon(QStringLiteral("clock"), expirySize, Color::soft(), expiry), 0, Qt::AlignVCenter);
    line->addWidget(TextBlock::filling(AccessPrompt::expiryText, Fonts::system(expirySize), Color::soft(), expiry), 1,
                    Qt::AlignVCenter);
    m_column->addWidget(expiry);

    // This has to follow the header, the resume text and the expiry line, because the box is
    // inserted by position among them.
    refreshBox();
    setWidget(m_card);
    // setWidget turns background filling on for the widget it takes, so this must come after it.
    m_card->setAutoFillBackground(false); // the room around the card shows the backdrop
    m_card->installEventFilter(this);
    if (parent)
        parent->installEventFilter(this);
    // The signals may overlap freely: refreshBox asks Center for the key each time and returns
    // early when it is the same.
    for (auto signal : {&Center::permissionsChanged, &Center::pendingAccessChanged, &Center::setupChanged})
        connect(&center, signal, this, &AccessPromptView::refreshBox);
    place();
}

// These fields feed the card's fixed parts: resumeText reads the id, kind and selection, and the
// header shows the title, icon and group. The keys count too, since stepText numbers them by
// position. A field newly shown on the card needs a comparison here, or takeOver would leave its
// old value on screen.
bool AccessPromptView::shows(const AccessIntent& intent) const
{
    const Feature& shown = m_intent.feature;
    return intent.feature.id == shown.id && intent.feature.kind.tag == shown.kind.tag &&
           intent.feature.title == shown.title && intent.feature.icon == shown.icon &&
           intent.feature.group == shown.group && intent.keys == m_intent.keys &&
           intent.selection == m_intent.selection && intent.title == m_intent.title;
}

// The header and the resume text are not rebuilt, so the caller must first check the intent with
// shows().
void AccessPromptView::takeOver(AccessIntent intent)
{
    m_intent = std::move(intent);
    if (QWidget* focused = focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    verticalScrollBar()->setValue(0);
    // A box whose key is unchanged stays as it is. Its step text still holds, because shows()
    // requires equal keys.
    refreshBox();
}

void AccessPromptView::refreshBox()
{
    const std::optional<PermissionKey> key = m_center.expandedPermission();
    // The outer optional says whether a box was ever built, the inner one whether it was for a
    // key. On the first call the outer is unset, so even an empty key gets past this test and
    // builds the verifying line; a second empty key then returns here.
    if (m_boxKey && *m_boxKey == key)
        return;
    m_boxKey = key;
    // Deleting a widget also takes it out of its layout, so the expiry line moves back to position
    // 2 and the new box goes in ahead of it. On the first call the pointer is null and the delete
    // does nothing.
    delete m_box;
    m_box = key ? box(*key) : verifying();
    m_column->insertWidget(2, m_box); // between what will happen and the expiry line
}

QWidget* AccessPromptView::box(const PermissionKey& key)
{
    auto* frame = new KeyBox(m_card);
    frame->setObjectName(boxName);
    auto* stack = new QVBoxLayout(frame);
    stack->setContentsMargins(boxPadding, boxPadding, boxPadding, boxPadding);
    stack->setSpacing(boxSpacing);
    auto* top = new QHBoxLayout();
    auto* title = new TextBlock(PermissionPresentation::heading(key), Fonts::system(keyTitleSize, Weight::semibold),
                                Color::ink(), frame);
    title->setObjectName(keyTitleName);
    title->setWrapping(false);
    top->addWidget(title, 0, Qt::AlignVCenter);
    top->addStretch(1);
    // The step text is empty for a single key, and then the row holds just the title.
    if (const QString step = AccessPrompt::stepText(m_intent, key); !step.isEmpty()) {
        auto* steps = new TextBlock(step, Fonts::caption(), Color::soft(), frame);
        steps->setObjectName(stepName);
        steps->setWrapping(false);
        top->addWidget(steps, 0, Qt::AlignVCenter);
    }
    stack->addLayout(top);
    // The instructions follow Center on their own, so changes under the same key need no new box.
    stack->addWidget(new AccessInstructionsView(m_center, key, frame));
    return frame;
}

QWidget* AccessPromptView::verifying()
{
    auto* holder = new QWidget(m_card);
    holder->setObjectName(verifyingName);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(verifyingSpacing);
    line->addWidget(new SpinnerView(holder), 0, Qt::AlignVCenter);
    auto* label = new TextBlock(AccessPrompt::verifyingText, Fonts::system(verifyingSize), Color::soft(), holder);
    label->setWrapping(false);
    line->addWidget(label, 0, Qt::AlignVCenter);
    // The stretch takes the spare width and keeps the spinner and label together at the leading
    // edge.
    line->addStretch(1);
    return holder;
}

// Sizes the card to its content at a fixed width, then sizes the view to the card or to the
// parent's height, whichever is less, and centres it. In a parent 1000 by 600, a card 500 high
// gets a view 616 by 500 at (192, 50). A card 700 high gets a view 600 high at the top edge, and
// scrolls.
void AccessPromptView::place()
{
    QWidget* holder = parentWidget();
    const int width = cardWidth + 2 * shadowRoom;
    // Applies pending layout changes first, so that the height below counts a box that was just
    // swapped in.
    m_column->activate();
    const int height = m_card->heightForWidth(width);
    // heightForWidth gives -1 when the layout's height does not depend on its width; the minimum
    // hint then supplies the height. It also keeps the card from being squeezed below what its
    // content needs.
    m_card->resize(width, std::max(height, m_card->minimumSizeHint().height()));
    const int room = holder ? holder->height() : m_card->height();
    const bool scrolls = m_card->height() > room;
    const int shown = scrolls ? room : m_card->height();
    // The scroll bar gets width of its own. Otherwise it would cover part of the card, with no
    // horizontal bar to reach it.
    const int across = width + (scrolls ? verticalScrollBar()->sizeHint().width() : 0);
    resize(across, shown);
    if (holder)
        move((holder->width() - across) / 2, (holder->height() - shown) / 2);
}

// A layout request reaches the card when its content changes, as when the box is swapped, and its
// height may then differ. The events are only observed: each goes on to QScrollArea, which needs
// the card's own events to keep its scroll range right.
bool AccessPromptView::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_card && event->type() == QEvent::LayoutRequest) ||
        (watched == parentWidget() && event->type() == QEvent::Resize))
        place();
    return QScrollArea::eventFilter(watched, event);
}
