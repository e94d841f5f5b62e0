/*
 * Builds a soft-coloured detail text, alone or under a one-line title in a widget that fills its
 * column's width.
 */
#include "shell/kit/WorkspaceDetail.h"

#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/TextBlock.h"

#include <QVBoxLayout>

TextBlock* workspaceDetail(const QString& text, QWidget* parent)
{
    auto* block = TextBlock::filling(text, Fonts::system(WorkspaceDetail::size), Color::soft(), parent);
    block->setLineSpacing(WorkspaceDetail::lineSpacing);
    return block;
}

DetailHeading detailHeading(const QString& title, const QString& detail)
{
    constexpr int spacing = 4;
    // Made without a parent, so the caller must place it or delete it; the heading and the
    // sentence belong to it.
    auto* label = new QWidget();
    label->setSizePolicy(TextBlock::fillingWidth());
    auto* titles = new QVBoxLayout(label);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(spacing);
    auto* heading = new TextBlock(title, Fonts::headline(), Color::ink(), label);
    // Unwrapped, the title keeps its full width as its minimum.
    heading->setWrapping(false);
    titles->addWidget(heading);
    TextBlock* sentence = workspaceDetail(detail, label);
    titles->addWidget(sentence);
    return {label, sentence};
}
