/*
 * Shows how many suggestions wait, beside buttons that pass dismissing or covering them all to the
 * page. The text is renewed on each possibleChanged signal, but the view does not show or hide
 * itself by the count.
 */
#include "capture/StudioReviewView.h"

#include "capture/CreativeKit.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>

namespace {

constexpr double countSize = 13;

} // namespace

StudioReviewView::StudioReviewView(const ScreenshotStudioPage& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("studioReview"));
    setSizePolicy(TextBlock::fillingWidth());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    m_count = TextBlock::filling(QString(), Fonts::system(countSize), Color::soft(), this);
    m_count->setObjectName(countName);
    // The count alone has a stretch, so it takes the spare width and keeps the buttons at the far
    // end.
    row->addWidget(m_count, 1, Qt::AlignVCenter);
    auto* dismiss = new SoftButton(ScreenshotStudioPage::dismissTitle, SoftButton::Emphasis::plain, this);
    dismiss->setObjectName(dismissName);
    connect(dismiss, &SoftButton::clicked, this, [this] { m_page.dismiss(); });
    row->addWidget(dismiss, 0, Qt::AlignVCenter);
    auto* cover = new SoftButton(ScreenshotStudioPage::coverAllTitle, SoftButton::Emphasis::prominent, this);
    cover->setObjectName(coverName);
    connect(cover, &SoftButton::clicked, this, [this] { m_page.coverAll(); });
    row->addWidget(cover, 0, Qt::AlignVCenter);
    // The size is read from the kit at each call, and the call below fills the text before the
    // first signal arrives.
    auto follow = [this] { m_count->setText(ScreenshotStudioPage::matchCount(m_page.kit->possible().size())); };
    connect(page.kit, &CreativeKit::possibleChanged, this, follow);
    follow();
}
