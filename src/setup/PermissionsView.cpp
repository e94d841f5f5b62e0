/*
 * Builds the permissions page as one child widget at a time: the hub, the app connections list or
 * a guided setup step. Center holds the permission state; clicks call into it, and its change
 * signals come back to refresh(). That compares a signature of the values shown with the last one
 * and, when they differ, replaces the whole screen. Texts and badges are not updated in place, so
 * whatever must outlive a rebuild has to live in the view or in Center, and whatever a screen
 * reads from Center has to show in signature().
 */
#include "setup/PermissionsView.h"

#include "app/Center.h"
#include "app/Pages.h"
#include "setup/AccessInstructionsView.h"
#include "setup/PermissionPresentation.h"
#include "setup/Permissions.h"
#include "setup/SetupButtonView.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/DisclosureGroupView.h"
#include "shell/kit/Divider.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"
#include "shell/kit/TileButton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using Weight = Fonts::Weight;
using Screen = Permissions::Screen;

// The shared vocabulary.
constexpr int linesSpacing = 3;
constexpr double linesTitleSize = 13.5;
constexpr double linesDetailSize = 12;
constexpr int statusSpacing = 5;
constexpr double statusSize = 12;
constexpr double chevronSize = 10;
constexpr int rowHorizontal = 16;
constexpr int rowVertical = 13;
constexpr int rowSpacing = 13;
constexpr double rowIconSide = 36;
constexpr double backSize = 13;
constexpr int backHeight = 30;
constexpr double backChevronSize = 12;

// Screens.
constexpr int hubSpacing = 16;
constexpr int connectionsSpacing = 14;
constexpr int guidedSpacing = 16;
constexpr int inset = 3;
constexpr int headerSpacing = 12;
constexpr int summarySpacing = 4;
constexpr double summarySize = 17;
constexpr double summaryTracking = -0.3;
constexpr double detailSize = 12.5;
constexpr int minimumGap = 6;
constexpr int guideSpacing = 7;
constexpr double hubRadius = 18;
constexpr double footerSize = 12;
constexpr double lastCheckSize = 11.5;
constexpr int othersSpacing = 10;
constexpr int othersTop = 8;
constexpr double othersSize = 12.5;
constexpr double connectionsTitleSize = 23;
constexpr double connectionsTitleTracking = -0.6;
constexpr double connectionsTextSize = 13;
constexpr double connectionsRadius = 16;
constexpr double stepSize = 12;
constexpr int progressSpacing = 5;
constexpr int progressHeight = 4;
constexpr double pendingOpacity = 0.12;
constexpr int cardSpacing = 17;
constexpr int cardPadding = 22;
constexpr double cardRadius = 20;
constexpr int cardHeaderSpacing = 14;
constexpr double cardIconSide = 48;
constexpr int cardTitleSpacing = 4;
constexpr double headingSize = 21;
constexpr double headingTracking = -0.5;
constexpr double purposeSize = 13;

// Passing the owner installs the layout on it, so call this once for a widget: Qt refuses a second
// layout. Margins are set explicitly because a new layout otherwise takes them from the style.
QVBoxLayout* column(QWidget* owner, int spacing, const QMargins& margins = QMargins())
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

TextBlock* line(const QString& value, const QFont& font, const Color::Adaptive& color, QWidget* parent)
{
    auto* block = new TextBlock(value, font, color, parent);
    block->setWrapping(false);
    return block;
}

SoftButton* soft(const QString& title, const QString& name, QWidget* parent,
                 SoftButton::Emphasis emphasis = SoftButton::Emphasis::plain)
{
    auto* button = new SoftButton(title, emphasis, parent);
    button->setObjectName(name);
    return button;
}

// The guided setup's progress: one capsule per key of the plan, sharing the width.
class ProgressBar : public QWidget {
public:
    // Keeps the states for the widget's life; a changed step arrives as a new bar in a rebuilt
    // screen.
    ProgressBar(std::vector<Permissions::Progress> capsules, QWidget* parent)
        : QWidget(parent), m_capsules(std::move(capsules))
    {
        setFixedHeight(progressHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(QString()); // drawn for the eye only: the step text says the same
        followAppearance(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int count = int(m_capsules.size());
        // The gaps come off the width first and the rest is split evenly: at width 300 with three
        // capsules, (300 - 2 * 5) / 3 is about 96.67, so they start at 0, 101.67 and 203.33 and
        // the last ends at 300. The max() keeps an empty list from dividing by zero; the loop then
        // draws nothing.
        const double each = (width() - progressSpacing * (count - 1)) / double(std::max(count, 1));
        for (int i = 0; i < count; ++i) {
            QColor fill;
            switch (m_capsules[size_t(i)]) {
            case Permissions::Progress::verified:
                fill = Color::verified().resolved();
                break;
            case Permissions::Progress::current:
                fill = Color::tint().resolved();
                break;
            case Permissions::Progress::pending:
                fill = Color::ink().resolved(pendingOpacity);
                break;
            }
            const QRectF capsule(i * (each + progressSpacing), 0, each, height());
            painter.fillPath(ContinuousRect::capsule(capsule), fill);
        }
    }

private:
    std::vector<Permissions::Progress> m_capsules;
};

} // namespace

// The column has to exist before refresh() adds a screen to it, and the first refresh() runs
// directly so that the view has content without waiting for a signal. If several of the four
// signals arrive for one change, the signature comparison turns the repeats into no-ops. Center is
// kept by reference and must outlive the view.
PermissionsView::PermissionsView(Center& center, QWidget* parent) : QWidget(parent), m_center(center)
{
    setObjectName(QStringLiteral("permissions"));
    setSizePolicy(TextBlock::fillingWidth());
    m_column = column(this, 0);
    refresh();
    connect(&center, &Center::setupChanged, this, &PermissionsView::refresh);
    connect(&center, &Center::connectionsChanged, this, &PermissionsView::refresh);
    connect(&center, &Center::welcomeChanged, this, &PermissionsView::refresh);
    connect(&center, &Center::permissionsChanged, this, &PermissionsView::refresh);
}

// Automation rows are named by bundle identifier, which does not depend on the title's wording, as
// in "permissionRow:com.apple.finder"; the others use their title.
QString PermissionsView::rowName(const PermissionKey& key)
{
    return QStringLiteral("permissionRow:") + (key.isAutomation() ? key.bundleIdentifier() : key.title());
}

// The title above its detail, shared by the permission rows and the hub's App connections row.
// Callers add it with stretch 1, which gives it the spare width beside the icon and badge.
QWidget* PermissionsView::lines(const QString& title, const QString& detail, QWidget* parent)
{
    auto* block = new QWidget(parent);
    block->setSizePolicy(TextBlock::fillingWidth());
    auto* stack = column(block, linesSpacing);
    stack->addWidget(TextBlock::filling(title, Fonts::system(linesTitleSize, Weight::semibold), Color::ink(), block));
    stack->addWidget(TextBlock::filling(detail, Fonts::system(linesDetailSize), Color::soft(), block));
    return block;
}

// The two forms differ in colour and in where the symbol sits: a verified badge has the checkmark
// before the words, the other a chevron after them. Each symbol exists only in its own form, so a
// lookup by object name has to allow for null.
QWidget* PermissionsView::status(const QString& label, bool verified, QWidget* parent)
{
    auto* badge = new QWidget(parent);
    badge->setObjectName(statusName);
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(badge);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(statusSpacing);
    const Color::Adaptive& color = verified ? Color::verified() : Color::soft();
    if (verified) {
        auto* mark = new SymbolIcon(QStringLiteral("checkmark.circle.fill"), statusSize, color, badge);
        mark->setObjectName(verifiedMarkName);
        row->addWidget(mark, 0, Qt::AlignVCenter);
    }
    auto* words = line(label, Fonts::system(statusSize, Weight::medium), color, badge);
    words->setObjectName(statusTextName);
    row->addWidget(words, 0, Qt::AlignVCenter);
    if (!verified) {
        auto* chevron = new SymbolIcon(QStringLiteral("chevron.right"), chevronSize, color, badge);
        chevron->setObjectName(chevronName);
        row->addWidget(chevron, 0, Qt::AlignVCenter);
    }
    return badge;
}

// Uses the Center passed in and no state of the view. The permission state is read once here; a
// later change reaches the row only through a rebuild. The click handler copies the key because
// the caller's list may be gone by then, as the local vector in connections() is, but it refers to
// Center, which must outlive the button.
TileButton* PermissionsView::row(Center& center, const PermissionKey& key, QWidget* parent)
{
    const PermissionState state = center.state(key);
    auto* button = new TileButton(TileButton::Size::regular, parent);
    button->setObjectName(rowName(key));
    button->setAccessibleName(key.title());
    button->setAccessibleDescription(QStringLiteral("Review ") + PermissionPresentation::heading(key) +
                                     QStringLiteral(". No tool will run."));
    // Built without a parent and handed to the button by setContent() once it is complete.
    auto* content = new QWidget();
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(rowHorizontal, rowVertical, rowHorizontal, rowVertical);
    layout->setSpacing(rowSpacing);
    layout->addWidget(
        new AccentIcon(PermissionPresentation::icon(key), PermissionPresentation::color(key), rowIconSide, content), 0,
        Qt::AlignVCenter);
    layout->addWidget(lines(key.title(), PermissionPresentation::purpose(key), content), 1, Qt::AlignVCenter);
    layout->addWidget(status(PermissionPresentation::label(state), PermissionPresentation::verified(state), content), 0,
                      Qt::AlignVCenter);
    button->setContent(content);
    // Begins a one-permission guided setup; Center ignores it while a tool waits for access.
    QObject::connect(button, &TileButton::clicked, button, [&center, key] { center.beginSetup(key); });
    return button;
}

PlainButton* PermissionsView::back(const QString& title, std::function<void()> action, QWidget* parent)
{
    auto* button = new PlainButton(parent);
    button->setObjectName(backName);
    button->setText(title);
    button->setSymbol(QStringLiteral("chevron.left"), backChevronSize);
    button->setLabelFont(Fonts::system(backSize, Weight::medium));
    button->setColor(Color::ink());
    const int height = button->sizeHint().height();
    // Pads the button to backHeight: a natural height of 17 leaves 13, so 6.5 goes above and
    // below, the division by 2.0 keeping the half. A button already taller than 30 gets no padding
    // instead of a negative one.
    const double room = std::max(0, backHeight - height) / 2.0;
    button->setPadding(QMarginsF(0, room, 0, room));
    QObject::connect(button, &PlainButton::clicked, button, std::move(action));
    return button;
}

// Lists, as strings, the values the current screen is built from, led by the screen and the
// welcome flag, so that equal lists mean the widgets on show still match. A value that a screen
// starts to read has to be added here too; otherwise a change to it alone would leave the old
// content standing.
QStringList PermissionsView::signature() const
{
    const Screen screen = Permissions::screen(m_center);
    QStringList shown{QString::number(int(screen)), QString::number(m_center.welcome())};
    // Joins the title, "=" and the state's number for each key. The title is included so that a
    // different key in the same state still counts as a change.
    auto states = [&](const std::vector<PermissionKey>& keys) {
        for (const PermissionKey& key : keys)
            shown << key.title() + QLatin1Char('=') + QString::number(int(m_center.state(key)));
    };
    switch (screen) {
    case Screen::hub:
        // Whether anything is outstanding decides on the guide button and on the start button's
        // title and emphasis. The last check enters as its formatted text, so a new check that
        // reads the same causes no rebuild by itself.
        shown << m_center.permissionSummary() << Permissions::hubDetail(m_center)
              << Permissions::connectionsBadge(m_center) << QString::number(m_center.outstanding().empty())
              << Permissions::lastCheck(m_center);
        states(PermissionKey::system());
        break;
    case Screen::connections:
        // Takes the apps unfiltered, also those the list leaves out as not installed, so that
        // installing or removing one changes the signature.
        states(PermissionKey::apps());
        break;
    case Screen::guided: {
        // The plan is there because screen() answers guided only while setup() holds one. The
        // index is listed separately since skipping a step need not change any permission's state,
        // and the connections flag because the back button's title depends on it.
        const PermissionPlan& plan = *m_center.setup();
        shown << QString::number(plan.index) << QString::number(m_center.connections());
        states(plan.keys);
        break;
    }
    }
    return shown;
}

void PermissionsView::refresh()
{
    const QStringList shown = signature();
    // The first call has no screen yet and therefore builds one. After that, an unchanged
    // signature keeps the existing widgets, and with them things such as keyboard focus that a
    // rebuild would lose.
    if (m_screen && shown == m_shown)
        return;
    m_shown = shown;
    delete m_screen;
    switch (Permissions::screen(m_center)) {
    case Screen::hub:
        m_screen = hub();
        break;
    case Screen::connections:
        m_screen = connections();
        break;
    case Screen::guided:
        m_screen = guided(*m_center.setup());
        break;
    }
    m_column->addWidget(m_screen);
}

// Stacks the summary, one card of rows and a footer that depends on the welcome flag. App
// permissions are not listed here; they are reached through the card's last row.
QWidget* PermissionsView::hub()
{
    auto* screen = new QWidget(this);
    screen->setObjectName(hubName);
    screen->setSizePolicy(TextBlock::fillingWidth());
    auto* stack = column(screen, hubSpacing);
    const bool outstanding = !m_center.outstanding().empty();

    auto* header = new QHBoxLayout();
    header->setContentsMargins(inset, 0, inset, 0);
    header->setSpacing(headerSpacing);
    auto* texts = new QWidget(screen);
    texts->setSizePolicy(TextBlock::fillingWidth());
    auto* lines = column(texts, summarySpacing);
    auto* summary =
        TextBlock::filling(m_center.permissionSummary(), Fonts::system(summarySize, Weight::semibold, summaryTracking),
                           Color::ink(), texts);
    summary->setObjectName(summaryName);
    lines->addWidget(summary);
    auto* detail =
        TextBlock::filling(Permissions::hubDetail(m_center), Fonts::system(detailSize), Color::soft(), texts);
    detail->setObjectName(detailName);
    lines->addWidget(detail);
    header->addWidget(texts, 1, Qt::AlignVCenter);
    header->addSpacing(minimumGap);
    // The same test picks the text of hubDetail, so the promise of a walk-through appears together
    // with the button. Passing no key asks for a setup that is not tied to one permission, unlike
    // the click on a row.
    if (outstanding) {
        auto* guide = new SetupButtonView(Permissions::guideTitle, screen);
        guide->setObjectName(guideName);
        guide->setTrailingSymbol(QStringLiteral("arrow.right"));
        connect(guide, &SetupButtonView::clicked, this, [this] { m_center.beginSetup(std::nullopt); });
        header->addWidget(guide, 0, Qt::AlignVCenter);
    }
    stack->addLayout(header);

    auto* card = new SheetCard(hubRadius, screen);
    auto* rows = column(card, 0);
    for (const PermissionKey& key : PermissionKey::system()) {
        rows->addWidget(row(m_center, key, card));
        // A divider follows the last of these rows too, because the App connections row comes
        // next.
        rows->addWidget(new Divider(dividerInset, card));
    }
    auto* apps = new TileButton(TileButton::Size::regular, card);
    apps->setObjectName(connectionsRowName);
    apps->setAccessibleName(Permissions::connectionsTitle);
    auto* content = new QWidget();
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(rowHorizontal, rowVertical, rowHorizontal, rowVertical);
    layout->setSpacing(rowSpacing);
    layout->addWidget(new AccentIcon(QStringLiteral("square.grid.2x2"), Color::tint(), rowIconSide, content), 0,
                      Qt::AlignVCenter);
    // Qualified because the local layout called lines hides the method of that name in this scope.
    layout->addWidget(PermissionsView::lines(Permissions::connectionsTitle, Permissions::connectionsDetail, content), 1,
                      Qt::AlignVCenter);
    // Passing false keeps the chevron and the soft colour even when nothing is outstanding and the
    // badge reads "Review".
    layout->addWidget(status(Permissions::connectionsBadge(m_center), false, content), 0, Qt::AlignVCenter);
    apps->setContent(content);
    connect(apps, &TileButton::clicked, this, [this] { m_center.setConnections(true); });
    rows->addWidget(apps);
    stack->addWidget(card);
    stack->addWidget(hubFooter(screen));
    return screen;
}

// Builds one of two footers: during the welcome a sentence with a single button to the overview,
// otherwise the affected tools button, the last check and the group of other requests. The early
// return keeps the two apart.
QWidget* PermissionsView::hubFooter(QWidget* parent)
{
    auto* footer = new QWidget(parent);
    footer->setSizePolicy(TextBlock::fillingWidth());
    auto* stack = column(footer, hubSpacing);
    if (m_center.welcome()) {
        footer->setObjectName(welcomeFooterName);
        auto* row = new QHBoxLayout();
        row->setContentsMargins(inset, 0, inset, 0);
        row->addWidget(TextBlock::filling(Permissions::welcomeFooter, Fonts::system(footerSize), Color::soft(), footer),
                       1, Qt::AlignVCenter);
        // Leaving is possible either way. The button is prominent with startTitle once nothing is
        // outstanding, and plain with laterTitle before that; the click does the same in both
        // cases.
        const bool done = m_center.outstanding().empty();
        auto* start = soft(done ? Permissions::startTitle : Permissions::laterTitle, startName, footer,
                           done ? SoftButton::Emphasis::prominent : SoftButton::Emphasis::plain);
        connect(start, &SoftButton::clicked, this, [this] { m_center.navigate(Pages::overview); });
        row->addWidget(start, 0, Qt::AlignVCenter);
        stack->addLayout(row);
        return footer;
    }
    auto* row = new QHBoxLayout();
    auto* affected = soft(Permissions::affectedTitle, affectedName, footer);
    connect(affected, &SoftButton::clicked, this, [this] { m_center.navigate(Pages::lockedTools); });
    row->addWidget(affected, 0, Qt::AlignVCenter);
    row->addStretch(1);
    if (const QString checked = Permissions::lastCheck(m_center); !checked.isEmpty()) {
        auto* last = line(checked, Fonts::system(lastCheckSize), Color::soft(), footer);
        last->setObjectName(lastCheckName);
        row->addWidget(last, 0, Qt::AlignVCenter);
    }
    stack->addLayout(row);

    auto* notes = new QWidget();
    notes->setSizePolicy(TextBlock::fillingWidth());
    auto* list = column(notes, othersSpacing, QMargins(0, othersTop, 0, 0));
    list->addWidget(TextBlock::filling(Permissions::audioNote, Fonts::system(othersSize), Color::soft(), notes));
    auto* mixer = soft(Permissions::mixerTitle, mixerName, notes);
    connect(mixer, &SoftButton::clicked, this, [this] { m_center.navigate(Pages::audioMixer); });
    list->addWidget(mixer, 0, Qt::AlignLeading);
    list->addWidget(TextBlock::filling(Permissions::foldersNote, Fonts::system(othersSize), Color::soft(), notes));
    auto* others = new DisclosureGroupView(Permissions::otherRequestsTitle, notes, footer);
    others->setObjectName(othersName);
    // Each rebuild makes a new group, so the view remembers whether it was open and restores that
    // here. The handler below keeps the remembered value current.
    others->setExpanded(m_othersExpanded);
    connect(others, &DisclosureGroupView::expandedChanged, this,
            [this](bool expanded) { m_othersExpanded = expanded; });
    stack->addWidget(others);
    return footer;
}

// Lists the apps under a back button that clears the connections flag. With no apps the method
// returns after a sentence, so no empty card is drawn.
QWidget* PermissionsView::connections()
{
    auto* screen = new QWidget(this);
    screen->setObjectName(connectionsName);
    screen->setSizePolicy(TextBlock::fillingWidth());
    auto* stack = column(screen, connectionsSpacing);
    stack->addWidget(back(
                         QStringLiteral("Permissions"), [this] { m_center.setConnections(false); }, screen),
                     0, Qt::AlignLeading);
    stack->addWidget(line(Permissions::connectionsTitle,
                          Fonts::system(connectionsTitleSize, Weight::bold, connectionsTitleTracking), Color::ink(),
                          screen));
    stack->addWidget(
        TextBlock::filling(Permissions::connectionsText, Fonts::system(connectionsTextSize), Color::soft(), screen));
    const auto apps = Permissions::apps(m_center);
    if (apps.empty()) {
        auto* none =
            TextBlock::filling(Permissions::noAppsText, Fonts::system(connectionsTextSize), Color::soft(), screen);
        none->setObjectName(noAppsName);
        stack->addWidget(none);
        return screen;
    }
    auto* card = new SheetCard(connectionsRadius, screen);
    auto* rows = column(card, 0);
    bool first = true;
    for (const PermissionKey& key : apps) {
        // Drawn before each row but the first, so three apps get two dividers and the card ends
        // with a row.
        if (!first)
            rows->addWidget(new Divider(dividerInset, card));
        first = false;
        rows->addWidget(row(m_center, key, card));
    }
    stack->addWidget(card);
    return screen;
}

// Draws the step for the plan's current key. The plan must have one, since current() is
// dereferenced without a test. The click handlers capture only the view, not the plan or the key,
// so they act on what Center holds at the time of the click.
QWidget* PermissionsView::guided(const PermissionPlan& plan)
{
    const PermissionKey key = *plan.current();
    auto* screen = new QWidget(this);
    screen->setObjectName(guidedName);
    screen->setSizePolicy(TextBlock::fillingWidth());
    auto* stack = column(screen, guidedSpacing);

    auto* header = new QHBoxLayout();
    header->addWidget(back(
                          Permissions::backTitle(m_center), [this] { m_center.closeSetup(); }, screen),
                      0, Qt::AlignVCenter);
    header->addStretch(1);
    // Empty for a plan of one key. The progress bar below uses the same limit of two keys, so both
    // appear or neither does.
    if (const QString step = Permissions::stepText(plan); !step.isEmpty()) {
        auto* steps = line(step, Fonts::system(stepSize, Weight::medium), Color::soft(), screen);
        steps->setObjectName(stepTextName);
        header->addWidget(steps, 0, Qt::AlignVCenter);
    }
    stack->addLayout(header);
    if (plan.keys.size() >= 2) {
        auto* bar = new ProgressBar(Permissions::progress(m_center, plan), screen);
        bar->setObjectName(progressName);
        stack->addWidget(bar);
    }

    auto* card = new SheetCard(cardRadius, screen);
    card->setSizePolicy(TextBlock::fillingWidth());
    auto* inside = column(card, cardSpacing, QMargins(cardPadding, cardPadding, cardPadding, cardPadding));
    auto* top = new QHBoxLayout();
    top->setSpacing(cardHeaderSpacing);
    top->addWidget(
        new AccentIcon(PermissionPresentation::icon(key), PermissionPresentation::color(key), cardIconSide, card), 0,
        Qt::AlignVCenter);
    auto* titles = new QWidget(card);
    titles->setSizePolicy(TextBlock::fillingWidth());
    auto* titleStack = column(titles, cardTitleSpacing);
    auto* heading = TextBlock::filling(PermissionPresentation::heading(key),
                                       Fonts::system(headingSize, Weight::bold, headingTracking), Color::ink(), titles);
    heading->setObjectName(headingName);
    heading->setAccessibleName(PermissionPresentation::heading(key));
    titleStack->addWidget(heading);
    titleStack->addWidget(
        TextBlock::filling(PermissionPresentation::purpose(key), Fonts::system(purposeSize), Color::soft(), titles));
    top->addWidget(titles, 1, Qt::AlignVCenter);
    inside->addLayout(top);
    inside->addWidget(new Divider(0, card));
    inside->addWidget(new AccessInstructionsView(m_center, key, card));
    stack->addWidget(card);

    auto* footer = new QHBoxLayout();
    // Skipping and going on both call advanceSetup(); only the wording differs. They are never
    // offered together, because skipTitle needs an unverified key and nextTitle a verified one.
    if (const auto skip = Permissions::skipTitle(m_center, plan)) {
        auto* button = soft(*skip, skipName, screen);
        connect(button, &SoftButton::clicked, this, [this] { m_center.advanceSetup(); });
        footer->addWidget(button, 0, Qt::AlignVCenter);
    }
    // Holds the second button at the far edge even when there is no skip button before it.
    footer->addStretch(1);
    // A verified key gives "Next permission", or "Done" on the last step; an unverified one gives
    // the start button during the welcome and otherwise nothing. On step 2 of 3, unverified and in
    // the welcome, the footer therefore has "Skip for now" first and the start button at the far
    // edge.
    if (const auto next = Permissions::nextTitle(m_center, plan)) {
        auto* button = new SetupButtonView(*next, screen);
        button->setObjectName(nextName);
        connect(button, &SetupButtonView::clicked, this, [this] { m_center.advanceSetup(); });
        footer->addWidget(button, 0, Qt::AlignVCenter);
    } else if (Permissions::offersStart(m_center, plan)) {
        auto* start = soft(Permissions::startTitle, guidedStartName, screen);
        connect(start, &SoftButton::clicked, this, [this] { m_center.navigate(Pages::overview); });
        footer->addWidget(start, 0, Qt::AlignVCenter);
    }
    stack->addLayout(footer);
    return screen;
}
