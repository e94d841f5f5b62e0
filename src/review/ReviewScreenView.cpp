/*
 * Switches one review screen between an error, a spinner and the playing movie, following the
 * state of a clip it does not own. The clip's info and error signals both lead to refresh(), which
 * works out the face anew, updates the error text and gives the clip's player to the player view
 * or takes it away. An optional badge floats above the stacked faces and is placed by hand on each
 * resize. Mouse input is turned into signals, so what a click or a menu request does is decided
 * elsewhere.
 */
#include "review/ReviewScreenView.h"

#include "finder/QVFilesPath.h"
#include "review/ReviewClip.h"
#include "review/ReviewPlayerView.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/ElidedText.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SpinnerView.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

const Color::Adaptive white = Color::surface(0xFFFFFF, 0xFFFFFF);
constexpr double badgeTitleSize = 10;
constexpr double badgeNameSize = 11;
constexpr int badgePaddingX = 9;
constexpr int badgePaddingY = 6;

// The badge's capsule of translucent black behind its texts.
class Badge : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // An opacity of 0.68 becomes an alpha of 173 out of 255.
        painter.fillPath(ContinuousRect::capsule(QRectF(rect())),
                         QColor(0, 0, 0, int(255 * ReviewScreenView::badgeOpacity)));
    }
};

} // namespace

ReviewScreenView::ReviewScreenView(ReviewClip& clip, std::optional<QString> title, QWidget* parent)
    : QWidget(parent), m_clip(&clip)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The pages must be added in the order of the Face values (error 0, loading 1, player 2),
    // because refresh() uses the value as the page index.
    m_faces = new QStackedLayout(this);
    m_faces->setStackingMode(QStackedLayout::StackOne);

    m_error = new QWidget(this);
    m_error->setObjectName(errorName);
    auto* column = new QVBoxLayout(m_error);
    column->setContentsMargins(errorPadding, errorPadding, errorPadding, errorPadding);
    column->setSpacing(errorSpacing);
    // This stretch and the one after the text share the spare height, which keeps the symbol and
    // message centred vertically.
    column->addStretch(1);
    auto* symbol = new SymbolIcon(QStringLiteral("film"), errorSymbolSize, white, m_error);
    symbol->setColor(white, errorOpacity);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    m_errorText = TextBlock::filling(QString(), Fonts::system(errorSize), white, m_error);
    m_errorText->setColor(white, errorOpacity);
    m_errorText->setMaximumLines(errorLines);
    m_errorText->setCentred(true);
    column->addWidget(m_errorText);
    column->addStretch(1);
    m_faces->addWidget(m_error);

    auto* loading = new QWidget(this);
    auto* centre = new QVBoxLayout(loading);
    m_spinner = new SpinnerView(loading);
    // The backdrop is black whatever the app's appearance, so the spinner is fixed to its dark
    // look.
    m_spinner->setAppearance(plat::Appearance::Mode::dark);
    centre->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_faces->addWidget(loading);

    // Starts without a player; the refresh() at the end of the constructor supplies one if the
    // clip is ready.
    m_player = new ReviewPlayerView(nullptr, this);
    m_faces->addWidget(m_player);

    if (title) {
        m_badge = new Badge(this);
        m_badge->setObjectName(badgeName);
        // Clicks on the badge fall through to the screen, so its whole area stays clickable.
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* row = new QHBoxLayout(m_badge);
        row->setContentsMargins(badgePaddingX, badgePaddingY, badgePaddingX, badgePaddingY);
        row->setSpacing(badgeSpacing);
        auto* heading =
            new ElidedText(*title, Fonts::system(badgeTitleSize, Fonts::Weight::heavy), white, Qt::ElideNone, m_badge);
        heading->setObjectName(badgeTitleName);
        // Holding the title at its full width leaves the file name, which has the stretch and
        // elides in the middle, to give way when the badge is narrow.
        heading->setMinimumWidth(heading->sizeHint().width());
        row->addWidget(heading, 0, Qt::AlignVCenter);
        row->addWidget(new ElidedText(QVFiles::path::lastName(QVFiles::path::of(clip.movie().url)),
                                      Fonts::system(badgeNameSize, Fonts::Weight::medium), white, Qt::ElideMiddle,
                                      m_badge),
                       1, Qt::AlignVCenter);
        m_badge->raise();
    }

    connect(&clip, &ReviewClip::infoChanged, this, &ReviewScreenView::refresh);
    connect(&clip, &ReviewClip::errorChanged, this, &ReviewScreenView::refresh);
    refresh();
}

ReviewScreenView::Face ReviewScreenView::face() const
{
    // An error wins even when the clip's info is known. A clip that was detached or destroyed also
    // gives the error face, with an empty message.
    if (!m_clip || m_clip->error())
        return Face::error;
    return m_clip->info() ? Face::player : Face::loading;
}

void ReviewScreenView::refresh()
{
    const Face shown = face();
    m_errorText->setText(m_clip && m_clip->error() ? *m_clip->error() : QString());
    m_faces->setCurrentIndex(int(shown));
    // The face shown comes up to the top: the badge stays above it.
    if (m_badge)
        m_badge->raise();
    // The player view is made once; it holds the clip's player only while it is the face shown.
    m_player->setPlayer(shown == Face::player && m_clip ? &m_clip->player() : nullptr);
}

void ReviewScreenView::detach()
{
    // The player is released before the clip is forgotten. A signal from the old clip may still
    // call refresh(), but with no clip it cannot take the player back.
    m_player->setPlayer(nullptr);
    m_clip = nullptr;
}

void ReviewScreenView::placeBadge()
{
    if (!m_badge)
        return;
    const QSize wanted = m_badge->sizeHint();
    // The badge keeps its inset of 9 on both sides: a screen 300 wide leaves 282, and a badge
    // wanting more is cut to that. The outer max stops a very narrow screen from giving a negative
    // width.
    const int room = std::max(0, width() - 2 * badgeInset);
    m_badge->setGeometry(badgeInset, badgeInset, std::min(wanted.width(), room), wanted.height());
}

void ReviewScreenView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

void ReviewScreenView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBadge();
}

void ReviewScreenView::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button clears the flag, so a left release after it does not count as a
    // click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ReviewScreenView::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs a left press and a left release that both reach this screen, with the release
    // inside it; dragging off before letting go cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // Emitted last, once the flag is reset and the event accepted, so nothing here touches the
    // screen after the receivers have run.
    if (click)
        Q_EMIT clicked();
}

void ReviewScreenView::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepting keeps the event from passing on to the parent widget, which could otherwise answer
    // the same right-click.
    event->accept();
    Q_EMIT menuRequested(event->globalPos());
}
