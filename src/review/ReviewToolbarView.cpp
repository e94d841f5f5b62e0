/*
 * Lays out one row, with the clip and pick counts at the leading end and the Add, organize and
 * clear buttons pushed to the other, and keeps its numbers in step with the MediaReview it is
 * given. The constructor creates the widgets once; refresh() afterwards changes text, visibility
 * and enabled state but builds nothing. Clicks travel the other way, to the model directly or
 * through ReviewPage, and the row is updated when the model emits moviesChanged or ratingsChanged.
 */
#include "review/ReviewToolbarView.h"

#include "app/Group.h"
#include "platform/MenuPresenter.h"
#include "review/MediaReview.h"
#include "review/ReviewPage.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>

namespace {

constexpr double countSize = 14;
constexpr int countSpacing = 6;
constexpr double picksSize = 12;
constexpr int picksSpacing = 4;
constexpr double organizeSize = 12;
constexpr double organizeChevron = 8;
constexpr double organizeWash = 0.06;
constexpr double organizeRadius = 6;
constexpr double clearSymbol = 15;
constexpr int clearSide = 24;

} // namespace

// The model is kept by reference and used by the click handlers and refresh(), so it has to
// outlive the toolbar.
ReviewToolbarView::ReviewToolbarView(MediaReview& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("reviewToolbar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);

    auto* count = new QHBoxLayout();
    count->setSpacing(countSpacing);
    count->addWidget(new SymbolIcon(QStringLiteral("film"), countSize, Color::tint(), this), 0, Qt::AlignVCenter);
    // The text starts empty; the refresh() that ends the constructor fills it in.
    m_count = new TextBlock(QString(), Fonts::system(countSize, Fonts::Weight::semibold), Color::ink(), this);
    m_count->setObjectName(countName);
    m_count->setWrapping(false);
    count->addWidget(m_count, 0, Qt::AlignVCenter);
    row->addLayout(count);

    const Color::Adaptive toggles = Groups::color(Group::toggles);
    // The star and its number share a holder of their own, so that refresh() can hide both with
    // one call.
    m_picks = new QWidget(this);
    m_picks->setObjectName(picksName);
    auto* picks = new QHBoxLayout(m_picks);
    picks->setContentsMargins(0, 0, 0, 0);
    picks->setSpacing(picksSpacing);
    picks->addWidget(new SymbolIcon(QStringLiteral("star.fill"), picksSize, toggles, m_picks), 0, Qt::AlignVCenter);
    m_picksCount = new TextBlock(QString(), Fonts::system(picksSize, Fonts::Weight::semibold), toggles, m_picks);
    m_picksCount->setWrapping(false);
    picks->addWidget(m_picksCount, 0, Qt::AlignVCenter);
    row->addWidget(m_picks, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, so the buttons keep their place when the picks holder
    // appears or disappears.
    row->addStretch(1);

    auto* add = new SoftButton(QStringLiteral("Add"), SoftButton::Emphasis::plain, this);
    add->setObjectName(addName);
    add->setSymbol(QStringLiteral("plus"));
    connect(add, &SoftButton::clicked, this, [this] { m_model.open({}); });
    row->addWidget(add, 0, Qt::AlignVCenter);

    m_organize = new PlainButton(this);
    m_organize->setObjectName(organizeName);
    m_organize->setText(ReviewPage::organizePicks);
    m_organize->setSymbol(QStringLiteral("folder.badge.gearshape"), organizeSize);
    m_organize->setTrailingSymbol(QStringLiteral("chevron.down"), organizeChevron);
    m_organize->setLabelFont(Fonts::system(organizeSize, Fonts::Weight::medium));
    m_organize->setColor(Color::ink());
    m_organize->setSpacing(5);
    m_organize->setPadding(QMarginsF(9, 5, 9, 5));
    m_organize->setFill(Color::ink(), organizeWash, organizeRadius);
    m_organize->setFadesWhenDisabled(true);
    m_organize->setCursor(Qt::PointingHandCursor);
    m_organize->setToolTip(ReviewPage::organizeHelp);
    connect(m_organize, &PlainButton::clicked, this, [this] {
        // The menu is built at the click, from the model as it is then. It opens at the button's
        // lower left corner: for a button 26 high whose top is at global y 100, at y 126.
        plat::MenuPresenter::popUp(ReviewPage::organizeMenu(m_model, ReviewPage::OrganizeForm::toolbar),
                                   m_organize->mapToGlobal(QPoint(0, m_organize->height())));
    });
    row->addWidget(m_organize, 0, Qt::AlignVCenter);

    auto* clear = new PlainButton(this);
    clear->setObjectName(clearName);
    clear->setSymbol(QStringLiteral("xmark.circle"), clearSymbol);
    clear->setFrame(QSize(clearSide, clearSide));
    clear->setColor(Color::soft());
    clear->setFadesWhenDisabled(true);
    clear->setCursor(Qt::PointingHandCursor);
    clear->setToolTip(ReviewPage::clearHelp);
    clear->setAccessibleName(ReviewPage::clearHelp);
    connect(clear, &PlainButton::clicked, this, [this] { ReviewPage::clear(m_model); });
    row->addWidget(clear, 0, Qt::AlignVCenter);

    // Both signals lead to the same refresh, which reads the clip count and the picks together.
    connect(&model, &MediaReview::moviesChanged, this, &ReviewToolbarView::refresh);
    connect(&model, &MediaReview::ratingsChanged, this, &ReviewToolbarView::refresh);
    refresh();
}

void ReviewToolbarView::refresh()
{
    m_count->setText(ReviewPage::clipCount(m_model.movies().size()));
    const qsizetype picks = m_model.picks().size();
    // With no picks the star and count vanish, while the organize button below stays in place but
    // disabled. With 3 picks the holder shows "3" and the button can be clicked.
    m_picks->setVisible(picks > 0);
    m_picksCount->setText(QString::number(picks));
    m_organize->setEnabled(picks > 0);
}
