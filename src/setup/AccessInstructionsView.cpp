/*
 * Shows the instructions for one permission as a single body widget that is replaced when what it
 * says changes. A Center signal leads to refresh(), which compares signature() with the one last
 * shown and calls build() if they differ; build() picks one of four bodies by the content
 * AccessInstructions reports. The buttons act on Center and leave the body alone, so a change
 * comes back through the same signals. What a body displays from changing state must therefore
 * also be part of signature(), or the screen would keep the old words.
 */
#include "setup/AccessInstructionsView.h"

#include "app/Center.h"
#include "platform/Process.h"
#include "setup/AccessInstructions.h"
#include "setup/SetupButtonView.h"
#include "shell/AboutQuorvantelis.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ColumnLayout.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SpinnerView.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using Weight = Fonts::Weight;
using Content = AccessInstructions::Content;

constexpr int stepSpacing = 10;
constexpr int stepRowSpacing = 10;
constexpr int stepBadge = 21;
constexpr double stepNumberSize = 11;
constexpr double stepBadgeOpacity = 0.07;
constexpr double stepLineSpacing = 2;
constexpr int stepTextTop = 2;
constexpr int requestSpacing = 10;
constexpr double verifiedSize = 14;
constexpr double deniedSize = 13;
constexpr double waitingSize = 12;
constexpr double helpSize = 12;
constexpr int recoverySpacing = 12;
constexpr double recoveryTitleSize = 15;
constexpr double pathSize = 11;
constexpr int labelSpacing = 6;

// A bare row without margins, to be added to a parent layout. A negative spacing leaves the
// style's own default gap in place.
QHBoxLayout* row(int spacing = -1)
{
    auto* layout = new QHBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0)
        layout->setSpacing(spacing);
    return layout;
}

// A symbol before a text, both in one colour.
QWidget* label(const QString& symbol, const QString& value, const QFont& font, const Color::Adaptive& color,
               double symbolPoints, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(labelSpacing);
    line->addWidget(new SymbolIcon(symbol, symbolPoints, color, holder), 0, Qt::AlignVCenter);
    line->addWidget(TextBlock::filling(value, font, color, holder), 1, Qt::AlignVCenter);
    // The holder takes the same width policy as the text inside it, so that the text can use the
    // column's full width.
    holder->setSizePolicy(TextBlock::fillingWidth());
    return holder;
}

SoftButton* soft(const QString& title, const QString& name, QWidget* parent)
{
    auto* button = new SoftButton(title, SoftButton::Emphasis::plain, parent);
    button->setObjectName(name);
    return button;
}

// The step number on its faint circle.
class StepBadge : public QWidget {
public:
    StepBadge(int number, QWidget* parent) : QWidget(parent), m_number(QString::number(number))
    {
        // The size is fixed, so a long step text beside the badge cannot squeeze or stretch the
        // circle.
        setFixedSize(stepBadge, stepBadge);
        setFont(Fonts::system(stepNumberSize, Weight::bold));
        // The colours are resolved while painting, so the badge has to follow appearance changes
        // to be drawn in the new ones.
        followAppearance(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The circle has no outline. The pen is set again below, because with no pen the number
        // would not be drawn either.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Color::ink().resolved(stepBadgeOpacity));
        painter.drawEllipse(QRectF(rect()));
        painter.setPen(Color::ink().resolved());
        painter.drawText(rect(), Qt::AlignCenter, m_number);
    }

private:
    QString m_number;
};

// A path on one line, cut in the middle when it does not fit, that the user can select.
class PathLine : public QLabel {
public:
    // The full path is kept apart from the label's text, which is shortened to fit; the tooltip
    // always gives the whole of it.
    PathLine(const QString& path, QWidget* parent) : QLabel(parent), m_path(path)
    {
        setFont(Fonts::monospaced(pathSize));
        setToolTip(path);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The width policy ignores the size hint, so a long path takes the width it is given
        // instead of widening the page.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The palette stores plain colours already resolved for one appearance, so they are set
        // anew when the appearance changes.
        followAppearance(this, [this] {
            QPalette palette = this->palette();
            palette.setColor(QPalette::WindowText, Color::soft().resolved());
            palette.setColor(QPalette::Text, Color::soft().resolved());
            setPalette(palette);
        });
        setText(path);
    }
    QString path() const { return m_path; }
    // Measured from the full path rather than the text shown, so that shortening the text does not
    // shrink the hint in turn.
    QSize sizeHint() const override { return QSize(fontMetrics().horizontalAdvance(m_path), fontMetrics().height()); }
    // A minimum width of zero lets the line become narrower than its text, which is then cut.
    QSize minimumSizeHint() const override { return QSize(0, fontMetrics().height()); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        // The cut always starts from the full path, so widening brings characters back. A path 500
        // wide in a label of 300 loses its middle; at 600 it is whole again.
        setText(fontMetrics().elidedText(m_path, Qt::ElideMiddle, width()));
    }

private:
    QString m_path;
};

} // namespace

// Center is held by reference and used by the button handlers, so it must outlive the view.
AccessInstructionsView::AccessInstructionsView(Center& center, PermissionKey key, QWidget* parent)
    : QWidget(parent), m_center(center), m_key(std::move(key))
{
    setObjectName(QStringLiteral("accessInstructions"));
    setSizePolicy(TextBlock::fillingWidth());
    m_column = columnLayout(this, 0);
    // The first body is built right away, without waiting for a signal.
    refresh();
    connect(&center, &Center::permissionsChanged, this, &AccessInstructionsView::refresh);
    connect(&center, &Center::requestingChanged, this, &AccessInstructionsView::refresh);
    connect(&center, &Center::accessHelpChanged, this, &AccessInstructionsView::refresh);
}

// Lists what the current body would show, as strings that can be compared. Flags become "1" or "0"
// and the content its number, which comes first so that two different kinds of body never compare
// equal.
QStringList AccessInstructionsView::signature() const
{
    const AccessInstructions model(m_center, m_key);
    QStringList shown{QString::number(int(model.content()))};
    switch (model.content()) {
    case Content::verified:
    // These two bodies have fixed words for a given key, so the content number alone identifies
    // them.
    case Content::notInstalled:
        break;
    case Content::recovery:
        shown << model.recoverySteps();
        break;
    case Content::steps:
        // The title also reveals a pending relaunch and the steps a switch to Settings, so neither
        // needs an entry of its own. The flags cover the button, spinner, waiting line and denied
        // line.
        shown << model.steps() << model.requestTitle() << QString::number(model.requestEnabled())
              << QString::number(model.asking()) << QString::number(model.stillWaiting())
              << QString::number(model.denied());
        break;
    }
    return shown;
}

void AccessInstructionsView::refresh()
{
    const QStringList shown = signature();
    // An unchanged signature leaves the widgets as they are, so signals that alter nothing visible
    // here do not disturb focus or a text selection. The test on m_body lets the first call
    // through.
    if (m_body && shown == m_shown)
        return;
    m_shown = shown;
    delete m_body;
    m_body = build();
    m_column->addWidget(m_body);
}

QWidget* AccessInstructionsView::build()
{
    switch (AccessInstructions(m_center, m_key).content()) {
    case Content::verified:
        return verified();
    case Content::notInstalled:
        return notInstalled();
    case Content::recovery:
        return recovery();
    case Content::steps:
        // The steps case leaves the switch for the return below, so the function returns a body on
        // every path.
        break;
    }
    return instructions();
}

QWidget* AccessInstructionsView::verified()
{
    auto* body = new QWidget(this);
    auto* stack = columnLayout(body, spacing);
    QWidget* done = label(QStringLiteral("checkmark.circle.fill"), AccessInstructions::verifiedText,
                          Fonts::system(verifiedSize, Weight::semibold), Color::verified(), verifiedSize, body);
    done->setObjectName(verifiedName);
    stack->addWidget(done);
    auto* manage = soft(AccessInstructions::manageTitle, manageName, body);
    // The flag is the one instructions() takes from settings(): true opens System Settings instead
    // of asking macOS.
    connect(manage, &SoftButton::clicked, this, [this] { m_center.requestPermission(m_key, true); });
    stack->addWidget(manage, 0, Qt::AlignLeading);
    return body;
}

QWidget* AccessInstructionsView::notInstalled()
{
    auto* body = new QWidget(this);
    auto* stack = columnLayout(body, spacing);
    auto* note = TextBlock::filling(AccessInstructions(m_center, m_key).notInstalledText(), Fonts::system(textSize),
                                    Color::ink(), body);
    note->setObjectName(notInstalledName);
    stack->addWidget(note);
    // After installing the app the user can check again from here; there is nothing to request
    // until then.
    stack->addWidget(recheck(body), 0, Qt::AlignLeading);
    return body;
}

// The body for a permission still to be granted: the denied line if it applies, the steps, the
// request button with a spinner or Recheck beside it, the waiting line and the way to the recovery
// page. One model serves the whole build, so its parts are chosen by the same rules.
QWidget* AccessInstructionsView::instructions()
{
    const AccessInstructions model(m_center, m_key);
    auto* body = new QWidget(this);
    auto* stack = columnLayout(body, spacing);
    if (model.denied()) {
        QWidget* off = label(QStringLiteral("lock.fill"), AccessInstructions::deniedText,
                             Fonts::system(deniedSize, Weight::medium), Color::ink(), deniedSize, body);
        off->setObjectName(deniedName);
        stack->addWidget(off);
    }
    stack->addWidget(steps(model.steps(), body));

    auto* actions = row(requestSpacing);
    auto* request = new SetupButtonView(model.requestTitle(), body);
    request->setObjectName(requestName);
    // Disabled during a request for another permission too, whereas the spinner below appears only
    // for this one.
    request->setEnabled(model.requestEnabled());
    // Whether to ask macOS or open System Settings is decided when the button is pressed.
    connect(request, &SetupButtonView::clicked, this, [this] {
        // A new model is made because the one above ends with this function, while the handler
        // runs later. The relaunch is tested first, as in requestTitle(), so that the button does
        // what its title says.
        const AccessInstructions now(m_center, m_key);
        if (now.relaunches())
            m_center.reopenForAccess();
        else
            m_center.requestPermission(m_key, now.settings());
    });
    actions->addWidget(request, 0, Qt::AlignVCenter);
    // The spinner takes the place of Recheck while macOS is being asked for this permission.
    if (model.asking()) {
        auto* spinner = new SpinnerView(body);
        spinner->setObjectName(spinnerName);
        actions->addWidget(spinner, 0, Qt::AlignVCenter);
    } else {
        actions->addWidget(recheck(body), 0, Qt::AlignVCenter);
    }
    actions->addStretch(1);
    stack->addLayout(actions);

    if (model.stillWaiting()) {
        auto* waiting =
            TextBlock::filling(AccessInstructions::stillWaitingText, Fonts::system(waitingSize), Color::soft(), body);
        waiting->setObjectName(waitingName);
        stack->addWidget(waiting);
    }
    auto* help = new PlainButton(body);
    help->setObjectName(helpName);
    help->setText(model.helpTitle());
    help->setLabelFont(Fonts::system(helpSize, Weight::semibold));
    // The recovery page cannot be opened during this permission's own request. The colour is
    // dimmed by hand in the same case, so that the link also looks disabled.
    help->setEnabled(!model.asking());
    help->setColor(Color::tint(), model.asking() ? helpDisabledOpacity : 1);
    // This sets a state in Center rather than here; accessHelpChanged then brings refresh() to the
    // recovery body.
    connect(help, &PlainButton::clicked, this, [this] { m_center.setAccessHelp(true); });
    stack->addWidget(help, 0, Qt::AlignLeading);
    return body;
}

// The body for a grant that does not take effect. System permissions get the note, the relaunch
// and Finder buttons and the path; Automation has just the title, steps and bottom row, as its
// trouble lies with the other app's connection.
QWidget* AccessInstructionsView::recovery()
{
    const AccessInstructions model(m_center, m_key);
    auto* body = new QWidget(this);
    body->setObjectName(recoveryName);
    auto* stack = columnLayout(body, recoverySpacing);
    auto* title = TextBlock::filling(model.recoveryTitle(), Fonts::system(recoveryTitleSize, Weight::semibold),
                                     Color::ink(), body);
    title->setObjectName(recoveryTitleName);
    stack->addWidget(title);
    if (model.recoveryOffersRelaunch()) {
        auto* note = TextBlock::filling(AccessInstructions::recoveryNote, Fonts::system(textSize), Color::soft(), body);
        note->setObjectName(recoveryNoteName);
        stack->addWidget(note);
    }
    stack->addWidget(steps(model.recoverySteps(), body));
    if (model.recoveryOffersRelaunch()) {
        auto* copy = row();
        auto* reopen = soft(AccessInstructions::reopenTitle, reopenName, body);
        connect(reopen, &SoftButton::clicked, this, [this] { m_center.reopenForAccess(); });
        copy->addWidget(reopen);
        auto* reveal = soft(AccessInstructions::revealTitle, revealName, body);
        connect(reveal, &SoftButton::clicked, this, [] { AboutQuorvantelis::revealApplication(); });
        copy->addWidget(reveal);
        copy->addStretch(1);
        stack->addLayout(copy);
        // The path tells the user which copy is running, to compare with the one that System
        // Settings lists.
        auto* path = new PathLine(plat::Process::executablePath(), body);
        path->setObjectName(pathName);
        stack->addWidget(path);
    }
    auto* actions = row();
    auto* settings = soft(AccessInstructions::openSettingsTitle, openSettingsName, body);
    // Goes straight to System Settings, whatever settings() says, since the steps above send the
    // user there.
    connect(settings, &SoftButton::clicked, this, [this] { m_center.requestPermission(m_key, true); });
    actions->addWidget(settings);
    actions->addWidget(recheck(body));
    // The stretch stands between the buttons and the link back, which keeps the link at the far
    // end of the row.
    actions->addStretch(1);
    auto* back = new PlainButton(body);
    back->setObjectName(backName);
    back->setText(AccessInstructions::backTitle);
    back->setLabelFont(Fonts::system(textSize));
    back->setColor(Color::tint());
    // Clears the state the help link set, so content() returns to the steps unless the permission
    // has meanwhile been granted or its app is missing.
    connect(back, &PlainButton::clicked, this, [this] { m_center.setAccessHelp(false); });
    actions->addWidget(back);
    stack->addLayout(actions);
    return body;
}

// Shared by three of the bodies. It rechecks all permissions through Center, without a key, and
// updates this view only if the result changes its signature.
QWidget* AccessInstructionsView::recheck(QWidget* parent)
{
    auto* button = soft(AccessInstructions::recheckTitle, recheckName, parent);
    button->setSymbol(QStringLiteral("arrow.clockwise"));
    button->setToolTip(AccessInstructions::recheckHelp);
    connect(button, &SoftButton::clicked, this, [this] { m_center.recheckPermissions(); });
    return button;
}

// Builds the numbered list for both the ordinary and the recovery steps. The parent owns the list,
// and an empty list of steps gives an empty widget.
QWidget* AccessInstructionsView::steps(const QStringList& steps, QWidget* parent)
{
    auto* list = new QWidget(parent);
    list->setObjectName(stepsName);
    list->setSizePolicy(TextBlock::fillingWidth());
    auto* stack = columnLayout(list, stepSpacing);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        auto* line = row(stepRowSpacing);
        // Numbers start at 1 while the index starts at 0, so three steps show 1, 2 and 3. The
        // badge is aligned to the top, to stay beside the first line when the text wraps.
        line->addWidget(new StepBadge(int(i) + 1, list), 0, Qt::AlignTop);
        auto* words = new QVBoxLayout();
        // The small top margin lowers the first line of text towards the middle of the taller
        // badge.
        words->setContentsMargins(0, stepTextTop, 0, 0);
        auto* step = TextBlock::filling(steps[i], Fonts::system(textSize), Color::ink(), list);
        step->setObjectName(stepName);
        step->setLineSpacing(stepLineSpacing);
        words->addWidget(step);
        // The text column takes all the width the badge leaves, so that long steps wrap within the
        // page.
        line->addLayout(words, 1);
        stack->addLayout(line);
    }
    return list;
}
