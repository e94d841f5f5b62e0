/*
 * Builds the card for one clip and keeps its widgets in step with that clip and the session. The
 * constructor lays out the header, screens, scrub block and edit row, then connects change signals
 * to the refresh methods and runs those once for the first state. A click goes to the clip or the
 * session, and the widgets change when the resulting signal comes back, not in the click handler.
 * Keyboard shortcuts are paired with buttons, so whatever changes a button's enabled state must be
 * followed by refreshKeys. The clip is held by a guarded pointer, and code that uses it later
 * checks for null first.
 */
#include "review/ReviewStageView.h"

#include "app/Group.h"
#include "finder/QVFilesPath.h"
#include "platform/MenuPresenter.h"
#include "review/MediaReview.h"
#include "review/ReviewEngine.h"
#include "review/ReviewMenu.h"
#include "review/ReviewScreenView.h"
#include "review/ReviewStage.h"
#include "review/ReviewStripView.h"
#include "shell/kit/Color.h"
#include "shell/kit/ElidedText.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both arguments are the same, so this colour doesn't vary with the appearance, and neither does
// the next. They sit on fills that are fixed too.
const Color::Adaptive white = Color::surface(0xFFFFFF, 0xFFFFFF);
const Color::Adaptive ember = Color::surface(0xFA582C, 0xFA582C);
const QColor transport(0x17, 0x17, 0x1C);

constexpr int headerSpacing = 8;
constexpr int headerPaddingX = 14;
constexpr int headerPaddingY = 12;
constexpr int titleSpacing = 4;
constexpr double nameSize = 13.5;
constexpr double detailsSize = 11.5;
constexpr double detailsScale = 0.8;
constexpr int ratingSide = 30;
constexpr double ratingSymbol = 13;
constexpr double inactiveRatingOpacity = 0.05;
constexpr int scrubPadding = 12;
constexpr int scrubSpacing = 10;
constexpr int transportSpacing = 6;
constexpr int iconSide = 24;
constexpr double iconSymbol = 13;
constexpr double clockSize = 11;
constexpr double clockOpacity = 0.84;
constexpr int clockPadding = 6;
constexpr int editPaddingX = 14;
constexpr int editPaddingY = 11;
constexpr int editSpacing = 9;
constexpr double editSize = 11;
constexpr int resetSide = 25;

// A flat fill behind a part of the stage.
class Fill : public QWidget {
public:
    // The attribute tells Qt that paintEvent covers every pixel, so no background is erased first.
    // That holds as long as the colour is opaque and the whole rect is filled.
    Fill(QColor color, QWidget* parent) : QWidget(parent), m_color(color) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
    }

private:
    QColor m_color;
};

// The card's hairline, drawn over the screens and the transport, as the card modifier draws it.
class Border : public QWidget {
public:
    // It covers the entire stage, so without this attribute it would take the clicks meant for the
    // buttons below.
    explicit Border(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        SheetCard::paintBorder(painter, QRectF(rect()), ReviewStageView::radius);
    }
};

QString fileName(const ReviewClip& clip)
{
    return QVFiles::path::lastName(QVFiles::path::of(clip.movie().url));
}

} // namespace

// The order matters. The blocks create the buttons that key() and the refresh methods use, and the
// screen row must exist before rebuildScreens fills it. The clip is never replaced later, so
// showing another clip takes another stage.
ReviewStageView::ReviewStageView(MediaReview& model, ReviewClip& clip, QWidget* parent)
    : QWidget(parent), m_model(model), m_clip(&clip)
{
    setObjectName(QStringLiteral("reviewStage"));
    // The height stays at the size hint, which follows the screens' fixed height, while the width
    // takes what the parent offers.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header());
    m_screens = new Fill(Qt::black, this);
    m_screens->setObjectName(screensName);
    m_screenRow = new QHBoxLayout(m_screens);
    m_screenRow->setContentsMargins(0, 0, 0, 0);
    m_screenRow->setSpacing(screenGap);
    column->addWidget(m_screens);
    column->addWidget(scrubBlock());
    column->addWidget(editRow());
    // Created after the blocks, so it lies above them. Screens rebuilt later are children of
    // m_screens and can't end up over it.
    m_border = new Border(this);
    rebuildScreens();

    // The facts feed several parts at once: the details line, the duration in the clock, the trim
    // times, and whether the scrub block and edit row are enabled.
    connect(&clip, &ReviewClip::infoChanged, this, [this] {
        refreshHeader();
        refreshPosition();
        refreshTrim();
        refreshReady();
    });
    connect(&clip, &ReviewClip::positionChanged, this, &ReviewStageView::refreshPosition);
    connect(&clip, &ReviewClip::trimChanged, this, &ReviewStageView::refreshTrim);
    connect(&clip, &ReviewClip::playingChanged, this, &ReviewStageView::refreshPlaying);
    connect(&clip, &ReviewClip::mutedChanged, this, &ReviewStageView::refreshMuted);
    connect(&clip, &ReviewClip::repeatRangeChanged, this, &ReviewStageView::refreshLoop);
    connect(&clip, &ReviewClip::speedChanged, this, &ReviewStageView::refreshSpeed);
    connect(&model, &MediaReview::ratingsChanged, this, &ReviewStageView::refreshRatings);
    // The reference decides the screens, and also the Compare title and the list that the clip
    // buttons step through.
    connect(&model, &MediaReview::referenceChanged, this, [this] {
        rebuildScreens();
        refreshSteps();
    });
    // Both signals must have the same signature, because the braced list deduces one element type.
    // Ratings thus refresh the rating buttons and the step buttons through separate connections.
    for (auto signal : {&MediaReview::moviesChanged, &MediaReview::ratingsChanged})
        connect(&model, signal, this, &ReviewStageView::refreshSteps);
    connect(&model, &MediaReview::filterChanged, this, &ReviewStageView::refreshSteps);

    // On macOS Qt maps META to the Control key, not Command, so these are Control combinations.
    // The buttons must exist by now, since key() stores the pointers it is given.
    key(QKeySequence(Qt::Key_Space), m_play);
    key(QKeySequence(Qt::META | Qt::Key_Left), m_previousClip);
    key(QKeySequence(Qt::META | Qt::Key_Right), m_nextClip);
    key(QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_Left), m_previousFrame);
    key(QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_Right), m_nextFrame);
    key(QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_P), m_pick);
    key(QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_X), m_reject);

    // Signals report later changes only, so the first state has to be read here. The keys are
    // registered before this because refreshSteps and refreshReady also set the shortcuts' enabled
    // state.
    refreshHeader();
    refreshRatings();
    refreshSteps();
    refreshPosition();
    refreshTrim();
    refreshPlaying();
    refreshMuted();
    refreshLoop();
    refreshSpeed();
    refreshReady();
}

ReviewStageView::~ReviewStageView() = default;

void ReviewStageView::detach()
{
    // Either pointer may be null: the reference screen exists just while comparing. The screen
    // widgets themselves stay in place.
    for (ReviewScreenView* screen : {m_screen, m_referenceScreen})
        if (screen)
            screen->detach();
}

// The file name is set here once and no refresh method touches it. The details line starts empty
// and is filled by refreshHeader.
QWidget* ReviewStageView::header()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(headerPaddingX, headerPaddingY, headerPaddingX, headerPaddingY);
    row->setSpacing(headerSpacing);
    auto* title = new QWidget(bar);
    // The label cuts a long name in the middle, so the tooltip gives it in full.
    title->setToolTip(fileName(*m_clip));
    auto* lines = new QVBoxLayout(title);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(titleSpacing);
    m_name = new ElidedText(fileName(*m_clip), Fonts::system(nameSize, Fonts::Weight::semibold), Color::ink(),
                            Qt::ElideMiddle, title);
    m_name->setObjectName(nameName);
    lines->addWidget(m_name);
    m_details = new TextBlock(QString(), Fonts::system(detailsSize), Color::soft(), title);
    m_details->setObjectName(detailsName);
    m_details->setMaximumLines(1);
    m_details->setMinimumScale(detailsScale);
    lines->addWidget(m_details);
    // The stretch of 1 gives the title all spare width and pushes the buttons to the right edge.
    row->addWidget(title, 1, Qt::AlignVCenter);

    m_compare = new SoftButton(ReviewStage::compare, SoftButton::Emphasis::plain, bar);
    m_compare->setObjectName(compareName);
    m_compare->setSymbol(QStringLiteral("rectangle.split.2x1"));
    m_compare->setToolTip(ReviewStage::compareHelp);
    // The same call serves both titles of the button. Its text changes when referenceChanged
    // arrives.
    connect(m_compare, &SoftButton::clicked, this, [this] { m_model.compare(); });
    row->addWidget(m_compare, 0, Qt::AlignVCenter);
    m_pick = rating(ReviewMark::pick, QStringLiteral("star.fill"), ReviewStage::pick, pickName);
    row->addWidget(m_pick, 0, Qt::AlignVCenter);
    m_reject = rating(ReviewMark::reject, QStringLiteral("xmark"), ReviewStage::reject, rejectName);
    row->addWidget(m_reject, 0, Qt::AlignVCenter);
    return bar;
}

// Makes a round mark button without its colours and help text, which depend on the current mark
// and come from refreshRatings.
PlainButton* ReviewStageView::rating(ReviewMark mark, const QString& symbol, const QString& name, const QString& object)
{
    auto* button = new PlainButton(this);
    button->setObjectName(object);
    button->setSymbol(symbol, ratingSymbol);
    // Centres the symbol in the 30-point frame: a symbol side of 16, for instance, would leave 7
    // on each edge.
    const double padding = (ratingSide - SymbolIcon::side(ratingSymbol)) / 2;
    button->setPadding(QMarginsF(padding, padding, padding, padding));
    button->setFrame(QSize(ratingSide, ratingSide));
    button->setFadesWhenDisabled(true);
    button->setCursor(Qt::PointingHandCursor);
    // Keeps the plain name on the button, since the tooltip and accessible name are overwritten
    // with "Remove …" while the mark is set. refreshRatings reads it back to derive either form.
    button->setProperty("reviewRatingName", name);
    // Sends the same request whether or not the mark is set. The button's look waits for
    // ratingsChanged.
    connect(button, &PlainButton::clicked, this, [this, mark] { m_model.mark(mark); });
    return button;
}

// Shared by the transport buttons. The name serves as tooltip and accessible name because the
// button shows a symbol without text; play and mute replace both as their state changes.
PlainButton* ReviewStageView::icon(const QString& symbol, const QString& name, const QString& object)
{
    auto* button = new PlainButton(this);
    button->setObjectName(object);
    button->setSymbol(symbol, iconSymbol);
    button->setFrame(QSize(iconSide, iconSide));
    button->setColor(white);
    button->setFadesWhenDisabled(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(name);
    button->setAccessibleName(name);
    return button;
}

// Builds the filmstrip and the transport row inside one dark widget, so that refreshReady can
// disable the lot through m_scrub.
QWidget* ReviewStageView::scrubBlock()
{
    m_scrub = new Fill(transport, this);
    m_scrub->setObjectName(scrubName);
    auto* column = new QVBoxLayout(m_scrub);
    column->setContentsMargins(scrubPadding, scrubPadding, scrubPadding, scrubPadding);
    column->setSpacing(scrubSpacing);
    m_strip = new ReviewStripView(*m_clip, m_scrub);
    // The menu is built on each request, so its enabled and checked entries match the clip at that
    // moment.
    connect(m_strip, &ReviewStripView::menuRequested, this, [this](const QPoint& global) {
        if (m_clip)
            plat::MenuPresenter::popUp(ReviewStage::stripMenu(m_model, *m_clip), global);
    });
    column->addWidget(m_strip);

    auto* row = new QHBoxLayout();
    row->setSpacing(transportSpacing);
    m_previousClip = icon(QStringLiteral("backward.end.fill"), ReviewStage::previousClip, previousClipName);
    // Stepping between clips is the session's business, so this needs no clip. The handlers that
    // use the clip check it, because it can be destroyed while the stage still exists.
    connect(m_previousClip, &PlainButton::clicked, this, [this] { m_model.advance(-1); });
    m_previousFrame = icon(QStringLiteral("backward.frame.fill"), ReviewStage::previousFrame, previousFrameName);
    connect(m_previousFrame, &PlainButton::clicked, this, [this] {
        if (m_clip)
            m_clip->step(-1);
    });
    m_play = icon(QStringLiteral("play.fill"), ReviewStage::play, playName);
    connect(m_play, &PlainButton::clicked, this, [this] {
        if (m_clip)
            ReviewStage::togglePlayback(*m_clip);
    });
    m_nextFrame = icon(QStringLiteral("forward.frame.fill"), ReviewStage::nextFrame, nextFrameName);
    connect(m_nextFrame, &PlainButton::clicked, this, [this] {
        if (m_clip)
            m_clip->step(1);
    });
    m_nextClip = icon(QStringLiteral("forward.end.fill"), ReviewStage::nextClip, nextClipName);
    connect(m_nextClip, &PlainButton::clicked, this, [this] { m_model.advance(1); });
    for (PlainButton* button : {m_previousClip, m_previousFrame, m_play, m_nextFrame, m_nextClip})
        row->addWidget(button, 0, Qt::AlignVCenter);
    row->addSpacing(clockPadding);
    m_clock = new TextBlock(QString(), Fonts::monospaced(clockSize, Fonts::Weight::medium), white, m_scrub);
    m_clock->setObjectName(clockName);
    m_clock->setColor(white, clockOpacity);
    m_clock->setWrapping(false);
    row->addWidget(m_clock, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_speed = new PopUpButton(m_scrub);
    m_speed->setObjectName(speedName);
    m_speed->setFieldWidth(speedWidth);
    m_speed->setAppearance(plat::Appearance::Mode::dark);
    m_speed->setToolTip(ReviewStage::playbackSpeed);
    m_speed->setAccessibleName(ReviewStage::playbackSpeed);
    // The items are added in the order of the speeds array, so a menu index is also an array
    // index; refreshSpeed relies on this as well.
    for (const float speed : ReviewStage::speeds)
        m_speed->addItem(ReviewStage::speedTitle(speed));
    connect(m_speed, &PopUpButton::activated, this, [this](int index) {
        // The range check guards the array against an index such as -1. Index 3 gives 1.5.
        if (m_clip && index >= 0 && index < int(ReviewStage::speeds.size()))
            m_clip->setSpeed(ReviewStage::speeds[std::size_t(index)]);
    });
    row->addWidget(m_speed, 0, Qt::AlignVCenter);
    m_loop = icon(QStringLiteral("repeat"), ReviewStage::loopRange, loopName);
    connect(m_loop, &PlainButton::clicked, this, [this] {
        if (m_clip)
            m_clip->setRepeatRange(!m_clip->repeatRange());
    });
    row->addWidget(m_loop, 0, Qt::AlignVCenter);
    m_mute = icon(QStringLiteral("speaker.slash.fill"), ReviewStage::unmute, muteName);
    connect(m_mute, &PlainButton::clicked, this, [this] {
        if (m_clip)
            m_clip->setMuted(!m_clip->muted());
    });
    row->addWidget(m_mute, 0, Qt::AlignVCenter);
    // Adding the row to the block's layout also makes m_scrub the parent of the icon buttons,
    // which were created as children of the stage. That is why disabling m_scrub disables them
    // and, through refreshKeys, their shortcuts.
    column->addLayout(row);
    return m_scrub;
}

// Everything here has m_edit as parent, so refreshReady can switch the whole row with one call.
// The two time labels start empty and are filled by refreshTrim.
QWidget* ReviewStageView::editRow()
{
    m_edit = new QWidget(this);
    m_edit->setObjectName(editName);
    auto* row = new QHBoxLayout(m_edit);
    row->setContentsMargins(editPaddingX, editPaddingY, editPaddingX, editPaddingY);
    row->setSpacing(editSpacing);
    const QFont times = Fonts::monospaced(editSize, Fonts::Weight::medium);
    m_in = new SoftButton(ReviewStage::in, SoftButton::Emphasis::plain, m_edit);
    m_in->setObjectName(inName);
    m_in->setToolTip(ReviewStage::inHelp);
    connect(m_in, &SoftButton::clicked, this, [this] {
        if (m_clip)
            m_clip->markStart();
    });
    row->addWidget(m_in, 0, Qt::AlignVCenter);
    m_inTime = new TextBlock(QString(), times, Color::ink(), m_edit);
    m_inTime->setObjectName(inTimeName);
    // Without wrapping the time stays on one line when the row gets narrow.
    m_inTime->setWrapping(false);
    row->addWidget(m_inTime, 0, Qt::AlignVCenter);
    m_out = new SoftButton(ReviewStage::out, SoftButton::Emphasis::plain, m_edit);
    m_out->setObjectName(outName);
    m_out->setToolTip(ReviewStage::outHelp);
    connect(m_out, &SoftButton::clicked, this, [this] {
        if (m_clip)
            m_clip->markEnd();
    });
    row->addWidget(m_out, 0, Qt::AlignVCenter);
    m_outTime = new TextBlock(QString(), times, Color::ink(), m_edit);
    m_outTime->setObjectName(outTimeName);
    m_outTime->setWrapping(false);
    row->addWidget(m_outTime, 0, Qt::AlignVCenter);
    m_reset = new PlainButton(m_edit);
    m_reset->setObjectName(resetName);
    m_reset->setSymbol(QStringLiteral("arrow.counterclockwise"), editSize);
    m_reset->setFrame(QSize(resetSide, resetSide));
    m_reset->setColor(Color::ink());
    m_reset->setFadesWhenDisabled(true);
    m_reset->setCursor(Qt::PointingHandCursor);
    m_reset->setToolTip(ReviewStage::resetHelp);
    // The symbol has no text, so a screen reader gets this shorter label while the tooltip carries
    // the help text.
    m_reset->setAccessibleName(ReviewStage::resetLabel);
    connect(m_reset, &PlainButton::clicked, this, [this] {
        if (m_clip)
            m_clip->clearTrim();
    });
    row->addWidget(m_reset, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_export = new SoftButton(ReviewStage::exportTitle, SoftButton::Emphasis::prominent, m_edit);
    m_export->setObjectName(exportName);
    m_export->setSymbol(QStringLiteral("square.and.arrow.up"));
    // Opens the menu below the button itself, so the position follows the layout.
    connect(m_export, &SoftButton::clicked, this, [this] { popUp(m_export, true); });
    row->addWidget(m_export, 0, Qt::AlignVCenter);
    return m_edit;
}

// Binds a key to an existing button and remembers the pair for refreshKeys. The pointer is copied,
// so the control has to be created first and must not be swapped for another later.
void ReviewStageView::key(const QKeySequence& keys, QAbstractButton* control)
{
    auto* shortcut = new QShortcut(keys, this);
    // The keys work wherever the focus is in the window, not just inside the stage.
    shortcut->setContext(Qt::WindowShortcut);
    // A key does what a click on its control does, and only while the control could be clicked.
    connect(shortcut, &QShortcut::activated, control, [control] {
        if (control->isEnabled())
            control->click();
    });
    m_keys.emplace_back(shortcut, control);
}

// Brings the screens in line with the session's reference. The reference screen is kept when it
// already shows the right clip, while the main screen is made anew each time because its "B" label
// is a constructor argument. Run again with nothing changed, it yields the same layout.
void ReviewStageView::rebuildScreens()
{
    if (!m_clip)
        return;
    ReviewClip* reference = m_model.reference();
    const bool comparing = reference != nullptr;
    // Drops the reference screen when comparing has ended or another clip has been pinned.
    if (m_referenceScreen && (!comparing || m_referenceScreen->clip() != reference)) {
        // deleteLater leaves the widget alive until the event loop runs. It therefore has to
        // release its player and disappear now, or it would linger beside its replacement.
        m_referenceScreen->detach();
        m_screenRow->removeWidget(m_referenceScreen);
        m_referenceScreen->hide();
        m_referenceScreen->deleteLater();
        m_referenceScreen = nullptr;
    }
    // Taken out before a reference screen is added. The row is then empty, so the reference lands
    // on the left and the new main screen is appended on its right.
    if (m_screen) {
        m_screenRow->removeWidget(m_screen);
        m_screen->detach();
        m_screen->hide();
        m_screen->deleteLater();
        m_screen = nullptr;
    }
    if (comparing && !m_referenceScreen) {
        m_referenceScreen = new ReviewScreenView(*reference, QStringLiteral("A"), m_screens);
        connect(m_referenceScreen, &ReviewScreenView::menuRequested, this, [this](const QPoint& global) {
            // Looks the screen and its clip up at the time of the request, since either may be
            // gone by then.
            if (m_referenceScreen && m_referenceScreen->clip())
                plat::MenuPresenter::popUp(ReviewMenu::build(m_model, m_referenceScreen->clip()->movie()), global);
        });
        // Equal stretch factors of 1 here and for the main screen split the width in halves.
        m_screenRow->addWidget(m_referenceScreen, 1);
    }
    m_screen = new ReviewScreenView(*m_clip, comparing ? std::optional<QString>(QStringLiteral("B")) : std::nullopt,
                                    m_screens);
    // The screens lie outside the blocks that refreshReady disables, so a click has to check for
    // itself that the facts have arrived.
    connect(m_screen, &ReviewScreenView::clicked, this, [this] {
        if (m_clip && m_clip->info())
            ReviewStage::togglePlayback(*m_clip);
    });
    connect(m_screen, &ReviewScreenView::menuRequested, this, [this](const QPoint& global) {
        if (m_clip)
            plat::MenuPresenter::popUp(ReviewMenu::build(m_model, m_clip->movie()), global);
    });
    m_screenRow->addWidget(m_screen, 1);
    // Two screens share the width, so each gets less height: 194 instead of 244. The stage's own
    // height follows through its layout.
    m_screens->setFixedHeight(comparing ? compareHeight : singleHeight);
}

void ReviewStageView::refreshHeader()
{
    if (!m_clip)
        return;
    m_details->setText(ReviewStage::details(*m_clip));
}

// Redraws both mark buttons from the session's ratings. The two are checked independently, each
// against its own mark.
void ReviewStageView::refreshRatings()
{
    if (!m_clip)
        return;
    // One row per button, pairing it with its mark and the fill it gets while that mark is set.
    const struct {
        PlainButton* button;
        ReviewMark mark;
        Color::Adaptive fill;
    } ratings[] = {{m_pick, ReviewMark::pick, Groups::color(Group::toggles)},
                   {m_reject, ReviewMark::reject, Color::systemRed()}};
    for (const auto& [button, mark, fill] : ratings) {
        const bool active = ReviewStage::isMarked(m_model, *m_clip, mark);
        button->setColor(active ? white : Color::soft());
        if (active)
            button->setFill(fill, 1, ratingSide / 2.0);
        else
            button->setFill(Color::ink(), inactiveRatingOpacity, ratingSide / 2.0);
        const QString help = ReviewStage::ratingHelp(button->property("reviewRatingName").toString(), active);
        button->setToolTip(help);
        button->setAccessibleName(help);
        button->update();
    }
}

// Reads just the session, so it needs no check of the clip. With two visible movies and no
// reference, Compare and the step buttons are enabled. Pinning one of the two leaves a single
// candidate: the step buttons go off, while Compare stays on as "End comparison".
void ReviewStageView::refreshSteps()
{
    m_compare->setText(ReviewStage::compareTitle(m_model));
    // The two titles differ in width, so the layout is told to ask for the size hint again.
    m_compare->updateGeometry();
    m_compare->setEnabled(ReviewStage::canCompare(m_model));
    const bool stepping = ReviewStage::canStepClips(m_model);
    m_previousClip->setEnabled(stepping);
    m_nextClip->setEnabled(stepping);
    // The clip buttons may have just changed state, and their shortcuts don't follow by
    // themselves.
    refreshKeys();
}

// Runs on every move of the playhead, because the In and Out buttons depend on it as well as the
// clock. With a range of 2 to 5 and the playhead at 6, In is disabled and Out enabled.
void ReviewStageView::refreshPosition()
{
    if (!m_clip)
        return;
    m_clock->setText(ReviewStage::clock(*m_clip));
    m_in->setEnabled(ReviewStage::canMarkStart(*m_clip));
    m_out->setEnabled(ReviewStage::canMarkEnd(*m_clip));
}

void ReviewStageView::refreshTrim()
{
    if (!m_clip)
        return;
    m_inTime->setText(ReviewEngine::clock(m_clip->start(), true));
    m_outTime->setText(ReviewEngine::clock(m_clip->end(), true));
    m_reset->setEnabled(m_clip->trimActive());
    // Moving a trim edge can allow or forbid a mark even though the playhead stands still, so the
    // button states are worked out again.
    refreshPosition();
}

void ReviewStageView::refreshPlaying()
{
    if (!m_clip)
        return;
    const bool playing = m_clip->playing();
    // The symbol shows what a click will do, as the name does: pause while playing, play
    // otherwise.
    m_play->setSymbol(playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), iconSymbol);
    const QString name = playing ? ReviewStage::pause : ReviewStage::play;
    m_play->setToolTip(name);
    m_play->setAccessibleName(name);
    m_play->update();
}

void ReviewStageView::refreshMuted()
{
    if (!m_clip)
        return;
    const bool muted = m_clip->muted();
    // Unlike the play button, the symbol shows the present state and the name tells the action: a
    // muted clip has the slashed speaker and is called "Unmute playback".
    m_mute->setSymbol(muted ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill"), iconSymbol);
    const QString name = muted ? ReviewStage::unmute : ReviewStage::mute;
    m_mute->setToolTip(name);
    m_mute->setAccessibleName(name);
    m_mute->update();
}

void ReviewStageView::refreshLoop()
{
    if (!m_clip)
        return;
    // The loop state shows in the colour alone; symbol and name stay the same.
    m_loop->setColor(m_clip->repeatRange() ? ember : white);
    m_loop->update();
}

void ReviewStageView::refreshSpeed()
{
    if (!m_clip)
        return;
    // Exact comparison of floats works for speeds chosen in the menu, as they come from this same
    // array. A speed that isn't in it gives index -1 rather than the nearest entry.
    const auto found = std::find(ReviewStage::speeds.begin(), ReviewStage::speeds.end(), m_clip->speed());
    m_speed->setCurrentIndex(found == ReviewStage::speeds.end() ? -1 : int(found - ReviewStage::speeds.begin()));
}

void ReviewStageView::refreshReady()
{
    // A destroyed clip counts as not ready, so both blocks are disabled instead of keeping their
    // last state.
    const bool ready = m_clip && m_clip->info().has_value();
    m_scrub->setEnabled(ready);
    m_edit->setEnabled(ready);
    // Disabling a block changes the effective state of the buttons inside it, and their shortcuts
    // have to be told.
    refreshKeys();
}

// Sets each shortcut to the state of its button, counting the blocks around it. Before the facts
// arrive m_scrub is disabled, so Space and the step keys are off, while the pick and reject keys
// in the header still work. A disabled shortcut also leaves its key free for other widgets.
void ReviewStageView::refreshKeys()
{
    // Read from the flags up to the stage: a change of the stage's own arrives before its parts follow.
    for (const auto& [shortcut, control] : m_keys)
        shortcut->setEnabled(isEnabled() && control->isEnabledTo(this));
}

void ReviewStageView::popUp(QWidget* anchor, bool exportMenu)
{
    if (!m_clip)
        return;
    const plat::MenuModel menu =
        exportMenu ? ReviewStage::exportMenu(m_model, *m_clip) : ReviewStage::stripMenu(m_model, *m_clip);
    // The point (0, height) is the anchor's lower left corner, turned into screen coordinates for
    // the menu.
    plat::MenuPresenter::popUp(menu, anchor->mapToGlobal(QPoint(0, anchor->height())));
}

void ReviewStageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Paints the card's background alone. The hairline can't be drawn here, since child widgets
    // paint over their parent; m_border does it with the same radius.
    SheetCard::paintFill(painter, QRectF(rect()), radius);
}

void ReviewStageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The border is in no layout, so it has to be resized by hand to keep covering the stage.
    m_border->setGeometry(rect());
    m_border->raise();
}

void ReviewStageView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Arrives when the stage is enabled or disabled, directly or through a parent. No refresh
    // method runs in that case, so the shortcuts are updated here.
    if (event->type() == QEvent::EnabledChange)
        refreshKeys();
}
