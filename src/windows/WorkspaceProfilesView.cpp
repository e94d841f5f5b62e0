/*
 * Builds the profiles page as one column and keeps it in step with the kit through the kit's
 * signals. The constructor creates the lasting widgets, connects the signals and then calls the
 * refresh methods once to fill them in. The picker and the notice are updated in place, while the
 * settings form is replaced whole when another profile is selected, because it is built from a
 * page drawn for one profile. refreshActive() uses the form, so it runs only after rebuildForm()
 * has created one.
 */
#include "windows/WorkspaceProfilesView.h"

#include "audio/MixerKit.h"
#include "platform/MenuPresenter.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"
#include "windows/WorkspaceKit.h"
#include "windows/WorkspaceLaunchView.h"
#include "windows/WorkspaceSettingsFormView.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr double noticeSize = 12;
constexpr int noticeSpacing = 5;
constexpr double optionsSize = 15;

} // namespace

WorkspaceProfilesView::WorkspaceProfilesView(WorkspaceKit& kit, Center* center, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_center(center)
{
    setObjectName(QStringLiteral("workspacePage"));
    setSizePolicy(TextBlock::fillingWidth());
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(spacing);

    m_bar = new QWidget(this);
    m_bar->setObjectName(barName);
    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(barSpacing);
    m_picker = new PopUpButton(m_bar);
    m_picker->setObjectName(pickerName);
    m_picker->setAccessibleName(QStringLiteral("Profile"));
    m_picker->setFieldWidth(pickerWidth);
    // Each row carries its profile's id as text, so the choice doesn't depend on the row's
    // position in the kit's list.
    connect(m_picker, &PopUpButton::activated, this,
            [this](int index) { m_kit.setSelected(QUuid::fromString(m_picker->itemData(index).toString())); });
    bar->addWidget(m_picker, 0, Qt::AlignVCenter);
    bar->addStretch(1);
    auto* create = new SoftButton(QStringLiteral("New"), SoftButton::Emphasis::plain, m_bar);
    create->setObjectName(newName);
    create->setSymbol(QStringLiteral("plus"));
    connect(create, &SoftButton::clicked, this, [this] { m_kit.create(WorkspaceKit::Source::fresh); });
    bar->addWidget(create, 0, Qt::AlignVCenter);
    auto* options = new PlainButton(m_bar);
    options->setObjectName(optionsName);
    options->setSymbol(QStringLiteral("ellipsis.circle"), optionsSize);
    options->setColor(Color::ink());
    options->setToolTip(QStringLiteral("Profile options"));
    options->setAccessibleName(QStringLiteral("Profile options"));
    connect(options, &PlainButton::clicked, this, [this, options] {
        // `this->` is needed because the local button hides the method of the same name. The menu
        // opens at the button's lower left corner, converted to screen coordinates.
        plat::MenuPresenter::popUp(this->options(), options->mapToGlobal(QPoint(0, options->height())));
    });
    bar->addWidget(options, 0, Qt::AlignVCenter);
    m_column->addWidget(m_bar);

    m_launch = new WorkspaceLaunchView(kit, center, this);
    m_column->addWidget(m_launch);
    // This is asked once, while the page is being built; the line is neither added nor removed
    // later.
    if (kit.keepsUnreadable()) {
        auto* kept = TextBlock::filling(WorkspaceKit::keptAside, Fonts::system(noticeSize), Color::soft(), this);
        kept->setObjectName(keptAsideName);
        m_column->addWidget(kept);
    }
    m_notice = new QWidget(this);
    m_notice->setObjectName(noticeName);
    m_notice->setSizePolicy(TextBlock::fillingWidth());
    auto* notice = new QHBoxLayout(m_notice);
    notice->setContentsMargins(0, 0, 0, 0);
    notice->setSpacing(noticeSpacing);
    m_column->addWidget(m_notice);

    auto* footer = TextBlock::filling(WorkspacePage::footer, Fonts::system(noticeSize), Color::soft(), this);
    footer->setObjectName(footerName);
    m_column->addWidget(footer);

    // A change to the list refreshes the bar alone, so the form, and the control being edited in
    // it, stay in place. A change of selection also needs a new form.
    connect(&kit, &WorkspaceKit::presetsChanged, this, &WorkspaceProfilesView::refreshBar);
    connect(&kit, &WorkspaceKit::selectedChanged, this, [this] {
        refreshBar();
        rebuildForm();
    });
    connect(&kit, &WorkspaceKit::activeChanged, this, &WorkspaceProfilesView::refreshActive);
    connect(&kit, &WorkspaceKit::messageChanged, this, &WorkspaceProfilesView::refreshNotice);
    connect(&kit, &WorkspaceKit::warningChanged, this, &WorkspaceProfilesView::refreshNotice);
    refreshBar();
    refreshNotice();
    // This also applies the active state through refreshActive(), so the constructor has no
    // separate call for it.
    rebuildForm();
}

void WorkspaceProfilesView::refreshBar()
{
    const auto choices = WorkspacePage::drawn(m_kit, m_center).profileChoices();
    // With fewer than two profiles there is nothing to pick, so the picker is hidden.
    m_picker->setVisible(choices.size() >= 2);
    // Refilling the picker and setting its row must not look like a choice by the user and go back
    // to the kit as a selection. The blocker holds until the method returns.
    const QSignalBlocker quiet(m_picker);
    // The rows are rebuilt only when a name, an id or the order differs, so a plain change of
    // selection leaves them alone.
    if (choices != m_choices) {
        m_choices = choices;
        m_picker->clear();
        for (const auto& [label, value] : choices)
            m_picker->addItem(label, value);
    }
    // Runs even when the rows are unchanged, since the selection may have moved. The id has to be
    // in the brace-free form that profileChoices() stores, or no row is found.
    m_picker->setCurrentIndex(m_picker->findData(m_kit.selected().toString(QUuid::WithoutBraces)));
}

void WorkspaceProfilesView::refreshNotice()
{
    // The old icon and text go before the early return, so an empty message leaves nothing behind
    // in the hidden row.
    clearLayout(m_notice->layout());
    m_notice->setVisible(!m_kit.message().isEmpty());
    if (m_kit.message().isEmpty())
        return;
    const Color::Adaptive& color = m_kit.warning() ? Color::tint() : Color::soft();
    auto* row = static_cast<QHBoxLayout*>(m_notice->layout());
    // Aligned to the top, the icon stays beside the first line when the message wraps.
    row->addWidget(new SymbolIcon(m_kit.warning() ? QStringLiteral("exclamationmark.circle.fill")
                                                  : QStringLiteral("checkmark.circle"),
                                  noticeSize, color, m_notice),
                   0, Qt::AlignTop);
    row->addWidget(
        TextBlock::filling(m_kit.message(), Fonts::system(noticeSize, Fonts::Weight::medium), color, m_notice), 1);
}

void WorkspaceProfilesView::rebuildForm()
{
    // The old form is hidden at once but deleted later, from the event loop, because this call may
    // have come from a signal of one of its own controls.
    if (m_form) {
        m_column->removeWidget(m_form);
        m_form->hide();
        m_form->deleteLater();
    }
    m_form = new WorkspaceSettingsForm(WorkspacePage::drawn(m_kit, m_center), m_kit.mixer, this);
    // The position is taken from the notice because the line about kept data may or may not be
    // there: the form lands at index 3 without it and at 4 with it, before the footer both times.
    m_column->insertWidget(m_column->indexOf(m_notice) + 1, m_form);
    // A new form starts out enabled, so the active state has to be applied to it again.
    refreshActive();
}

// During a session the bar and the form are locked, so the profile can't be switched or edited
// through them. The launch view isn't disabled here, as ending the session belongs to the launch
// card.
void WorkspaceProfilesView::refreshActive()
{
    const bool idle = !m_kit.active();
    m_bar->setEnabled(idle);
    m_form->setEnabled(idle);
}

void WorkspaceProfilesView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The form's output list is current each time the page shows.
    m_kit.mixer.refresh(MixerKit::Origin::manual);
}
