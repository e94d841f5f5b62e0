/*
 * Shows the current page's title and keeps at most one trailing control in step with it. The
 * static `trailing` picks the kind of control from the title, the results and the setup state.
 * `refresh` compares that kind with the one last shown and has `build` make a new widget when it
 * differs. Clicks go to the Center as navigation or actions, and the Center's change signals lead
 * back into `refresh`.
 */
#include "shell/HeaderBarView.h"

#include "app/Center.h"
#include "app/Pages.h"
#include "shell/DashboardModel.h"
#include "shell/ScopePickerView.h"
#include "shell/ToolList.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"
#include "workflows/StudioKeys.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

// The count of tools in effect on a small card, with a green dot while any is.
class EnabledPill : public QAbstractButton {
public:
    explicit EnabledPill(Center& center, QWidget* parent) : QAbstractButton(parent), m_center(center)
    {
        // `sizeHint` measures the label with this widget's font metrics, so the font must be set
        // on the button itself and not just on the painter.
        setFont(Fonts::system(12, Fonts::Weight::medium));
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override
    {
        // The 36 points beside the text are 11 before the dot, 7 for the dot, 7 between dot and
        // text, and 11 after it. The first three add up to the 25 where `paintEvent` starts the
        // text, so change both together.
        return QSize(22 + 7 + 7 + fontMetrics().horizontalAdvance(label()), fontMetrics().height() + 12);
    }
    // Counts afresh on every call and stores nothing, so a repaint is enough to show a new number.
    QString label() const { return QString::number(m_center.active().size()) + QStringLiteral(" enabled"); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SheetCard::paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20);
        const bool any = !m_center.active().empty();
        painter.setPen(Qt::NoPen);
        painter.setBrush(any ? QColor(35, 182, 117) : Color::soft().resolved());
        painter.drawEllipse(QRectF(11, height() / 2.0 - 3.5, 7, 7));
        painter.setPen(Color::ink().resolved());
        painter.drawText(QRect(25, 0, width() - 25, height()), Qt::AlignVCenter | Qt::AlignLeft, label());
    }

private:
    Center& m_center;
};

} // namespace

// Checks run in order and the first match decides. The bar calls this on every refresh, so it
// reads state from the Center and keeps none.
HeaderBarView::Trailing HeaderBarView::trailing(Center& center)
{
    const QString title = DashboardModel::title(center);
    // Needs both a title that names a group and results that are mixed. A group with one sort of
    // tool falls through to the checks below.
    if (Groups::fromTitle(title) && ToolList::mixed(title, DashboardModel::results(center)))
        return Trailing::scope;
    if (studioPages.contains(title))
        return Trailing::shelf;
    if (title == Pages::lockedTools)
        return Trailing::permissions;
    // While `setup()` holds, the permissions page gets neither Recheck nor Done.
    if (title == Pages::permissions)
        return center.setup() ? Trailing::none : Trailing::recheck;
    if (title == Pages::overview)
        return Trailing::enabled;
    return Trailing::none;
}

HeaderBarView::HeaderBarView(Center& center, QWidget* parent) : QWidget(parent), m_center(center)
{
    setObjectName(QStringLiteral("headerBar"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(30, 19, 30, 17);
    // Starts empty, because the `refresh` call at the end of the setup fills in the title.
    m_title = new TextBlock(QString(), Fonts::system(27, Fonts::Weight::bold, -0.85), Color::ink(), this);
    m_title->setObjectName(titleName);
    m_title->setWrapping(false);
    m_row->addWidget(m_title);
    // The stretch takes up the free width, so a control appended later by `refresh` lands at the
    // right edge.
    m_row->addStretch(1);
    refresh();
    // The title and which control it offers follow the title, the list (a group mixes actions
    // and settings or not) and the guided setup; the enabled count follows settings and access.
    connect(&center, &Center::pageChanged, this, &HeaderBarView::refresh);
    connect(&center, &Center::queryChanged, this, &HeaderBarView::refresh);
    connect(&center, &Center::catalogueChanged, this, &HeaderBarView::refresh);
    connect(&center, &Center::setupChanged, this, &HeaderBarView::refresh);
    connect(&center, &Center::settingChanged, this, &HeaderBarView::refresh);
    connect(&center, &Center::permissionsChanged, this, &HeaderBarView::refresh);
}

// Sets the title every time but replaces the control only when its kind changes, so moving between
// two studio pages keeps the same shelf button.
void HeaderBarView::refresh()
{
    m_title->setText(DashboardModel::title(m_center));
    const Trailing kind = trailing(m_center);
    // `m_shown` is empty before the first call, and an empty optional differs from every kind,
    // even `none`, so the first refresh always goes through `build`.
    if (m_shown != kind) {
        delete m_control;
        m_control = build(kind);
        if (m_control)
            m_row->addWidget(m_control);
        m_shown = kind;
    }
    // With an unchanged kind the widget stays, and this repaint is what makes the enabled pill
    // read its count again.
    if (m_control)
        m_control->update();
}

// Returns a new widget parented to the bar, or null when the kind has no control. The caller adds
// it to the row and keeps it in `m_control`.
QWidget* HeaderBarView::build(Trailing kind)
{
    // Shared recipe for the plain buttons: the object name is set on each, and a symbol only when
    // one is passed.
    auto soft = [this](const QString& title, const QString& name, const QString& symbol = {}) {
        auto* button = new SoftButton(title, SoftButton::Emphasis::plain, this);
        button->setObjectName(name);
        if (!symbol.isEmpty())
            button->setSymbol(symbol);
        return button;
    };
    switch (kind) {
    case Trailing::none:
        return nullptr;
    case Trailing::scope: {
        auto* picker = new ScopePickerView(m_center, this);
        picker->setObjectName(scopeName);
        return picker;
    }
    case Trailing::shelf: {
        auto* button = soft(QStringLiteral("Open shelf"), shelfName, QStringLiteral("tray"));
        button->setToolTip(QStringLiteral("Keep a floating collection of files or text across windows"));
        connect(button, &SoftButton::clicked, this, [this] { m_center.perform(StudioKeys::shelf); });
        return button;
    }
    case Trailing::permissions: {
        auto* button = soft(Pages::permissions, permissionsName);
        connect(button, &SoftButton::clicked, this, [this] { m_center.navigate(Pages::permissions); });
        return button;
    }
    case Trailing::recheck: {
        // `m_control` holds a single widget, so the two buttons share a container that can be
        // added and deleted as one.
        auto* pair = new QWidget(this);
        auto* row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        auto* recheck = soft(QStringLiteral("Recheck"), recheckName, QStringLiteral("arrow.clockwise"));
        recheck->setToolTip(QStringLiteral("Check all permissions without requesting access"));
        connect(recheck, &SoftButton::clicked, this, [this] { m_center.recheckPermissions(); });
        auto* done = soft(QStringLiteral("Done"), doneName);
        connect(done, &SoftButton::clicked, this, [this] { m_center.navigate(Pages::overview); });
        // `soft` made both buttons children of the bar. Under `pair` they go away together with
        // it.
        recheck->setParent(pair);
        done->setParent(pair);
        row->addWidget(recheck);
        row->addWidget(done);
        return pair;
    }
    case Trailing::enabled: {
        auto* pill = new EnabledPill(m_center, this);
        pill->setObjectName(enabledName);
        connect(pill, &EnabledPill::clicked, this, [this] { m_center.navigate(Pages::enabled); });
        return pill;
    }
    }
    // Each case above returns, so this is reached only by a value outside the enumerators.
    return nullptr;
}
