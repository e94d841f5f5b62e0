/*
 * Fills the page with one PasteDesk over the kit's clipboard model, using the shared Center when
 * the model names none; the desk keeps both by reference, so they must outlive it.
 */
#include "clipboard/ClipboardStudioView.h"

#include "app/Center.h"
#include "capture/CreativeKit.h"
#include "clipboard/PasteDeskView.h"
#include "shell/kit/TextBlock.h"

#include <QVBoxLayout>

ClipboardStudioView::ClipboardStudioView(CreativeKit& kit, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("clipboardStudioPage"));
    setSizePolicy(TextBlock::fillingWidth());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PasteKit& model = kit.clipboard;
    m_desk = new PasteDesk(model, model.center ? *model.center : Center::shared(), this);
    layout->addWidget(m_desk);
}
