/*
 * Lays out one row with a pause symbol, a notice and a resume button. The banner neither checks
 * nor follows the paused state, so showing it at the right time is up to its owner.
 */
#include "shell/PausedBannerView.h"

#include "app/Center.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>

PausedBannerView::PausedBannerView(Center& center, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pausedBanner"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(30, 0, 30, 12);
    row->addWidget(new SymbolIcon(QStringLiteral("pause.circle"), 13, Color::ink(), this));
    auto* label =
        new TextBlock(QStringLiteral("Mouse and keyboard rules are paused"), Fonts::system(13), Color::ink(), this);
    label->setWrapping(false);
    row->addWidget(label);
    // Pushes the button to the right edge, away from the notice.
    row->addStretch(1);
    auto* resume = new SoftButton(QStringLiteral("Resume rules"), SoftButton::Emphasis::plain, this);
    resume->setObjectName(resumeName);
    // Calls a toggle, so it relies on the rules being paused when clicked.
    connect(resume, &SoftButton::clicked, this, [&center] { center.toggleInputSuspension(); });
    row->addWidget(resume);
}
