#include "shell/kit/WorkspaceDetail.h"

#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/TextBlock.h"

TextBlock* workspaceDetail(const QString& text, QWidget* parent)
{
    auto* block = TextBlock::filling(text, Fonts::system(WorkspaceDetail::size), Color::soft(), parent);
    block->setLineSpacing(WorkspaceDetail::lineSpacing);
    return block;
}
