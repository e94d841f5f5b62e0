/*
 * Stacks the mixer's cards in one column and keeps two parts of it current: the notice, remade
 * when the mixer's issue changes, and the applications card, moved when the focus changes. Show
 * and hide events become paired beginWatching() and endWatching() calls, with m_watching telling
 * whether this page has a watch open.
 */
#include "audio/MixerView.h"

#include "audio/MixerAppsView.h"
#include "audio/MixerKit.h"
#include "audio/MixerMicrophoneView.h"
#include "audio/MixerOutputView.h"
#include "audio/MixerPage.h"
#include "audio/MixerRulesView.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int noticeSpacing = 10;
constexpr int labelSpacing = 5;
constexpr double noticeSize = 12;

// The column's places: the notice, then the cards.
constexpr int firstCard = 1;
// Counted with the applications card taken out: the notice is 0, the output 1 and the microphone
// 2, so 3 falls between the microphone and the rules.
constexpr int afterMicrophone = 3;

} // namespace

MixerView::MixerView(Center& center, MixerKit& mixer, QWidget* parent) : QWidget(parent), m_mixer(mixer)
{
    setObjectName(QStringLiteral("mixerPage"));
    setSizePolicy(TextBlock::fillingWidth());
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(spacing);
    m_notice = new QVBoxLayout();
    m_notice->setSpacing(0);
    // The notice's layout stays in the column even when empty, so the cards' positions do not
    // depend on whether a notice is showing.
    m_column->addLayout(m_notice);
    m_column->addWidget(new MixerOutputView(mixer, &center, this));
    m_column->addWidget(new MixerMicrophoneView(mixer, &center, this));
    m_applications = new MixerAppsView(mixer, &center, this);
    m_rules = new MixerRulesView(mixer, &center, this);
    m_column->addWidget(m_rules);
    // The applications card has a parent but no place until this call, which comes after the other
    // cards because its insertion index counts them.
    placeApplications();

    connect(&mixer, &MixerKit::issueChanged, this, &MixerView::rebuildNotice);
    connect(&mixer, &MixerKit::focusedChanged, this, &MixerView::placeApplications);
    rebuildNotice();
}

// The mixer is held by reference and must outlive the page, since it may be called here.
MixerView::~MixerView()
{
    // A page that goes while shown stops watching, as one that is hidden does.
    if (m_watching)
        m_mixer.endWatching();
}

void MixerView::rebuildNotice()
{
    clearLayout(m_notice);
    if (m_mixer.issue().isEmpty())
        return;
    auto* notice = new QWidget(this);
    notice->setObjectName(noticeName);
    notice->setSizePolicy(TextBlock::fillingWidth());
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(noticeSpacing);
    auto* label = new QHBoxLayout();
    label->setSpacing(labelSpacing);
    label->addWidget(new SymbolIcon(QStringLiteral("exclamationmark.triangle.fill"), noticeSize, Color::tint(), notice),
                     0, Qt::AlignTop);
    label->addWidget(
        TextBlock::filling(m_mixer.issue(), Fonts::system(noticeSize, Fonts::Weight::medium), Color::tint(), notice),
        1);
    row->addLayout(label, 1);
    auto* dismiss = new SoftButton(MixerPage::noticeDismiss, SoftButton::Emphasis::plain, notice);
    dismiss->setObjectName(dismissName);
    // The click only empties the mixer's issue; the row itself goes when issueChanged leads back
    // to rebuildNotice().
    connect(dismiss, &SoftButton::clicked, this, [this] { m_mixer.setIssue({}); });
    row->addWidget(dismiss, 0, Qt::AlignVCenter);
    m_notice->addWidget(notice);
}

void MixerView::placeApplications()
{
    // Removing first keeps the indexes right, and does nothing on the first call, when the card is
    // not yet in the column.
    m_column->removeWidget(m_applications);
    m_column->insertWidget(m_mixer.focused() ? firstCard : afterMicrophone, m_applications);
}

void MixerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The flag keeps a repeated show from opening a second watch that a single hide would leave
    // unbalanced.
    if (m_watching || !m_mixer.running())
        return;
    m_watching = true;
    m_mixer.beginWatching();
}

void MixerView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The test is the page's own flag and not running(), so a watch that was begun is ended even
    // if the mixer has stopped meanwhile.
    if (!m_watching)
        return;
    m_watching = false;
    m_mixer.endWatching();
}
