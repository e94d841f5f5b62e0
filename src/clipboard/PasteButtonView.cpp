/*
 * Keeps a button in step with the model and the permissions: each connected signal runs refresh,
 * which derives a new PasteButton and touches the widget only when something differs. A press just
 * sends the tool's name to the model.
 */
#include "clipboard/PasteButtonView.h"

#include "app/Center.h"
#include "clipboard/PasteKit.h"

PasteButtonView::PasteButtonView(PasteKit& model, Center& permissions, bool next, QWidget* parent)
    : SoftButton(QString(), Emphasis::plain, parent), m_model(model), m_permissions(permissions)
{
    // Must be set before refresh, which reads the button's kind back from m_shown.
    m_shown.next = next;
    setObjectName(next ? QStringLiteral("pasteNext") : QStringLiteral("pastePlain"));
    setElidesMiddle(true);
    setSymbolSpacing(lockSpacing);
    connect(this, &SoftButton::clicked, this, [this] { m_model.requestPaste(m_shown.tool()); });
    connect(&model, &PasteKit::destinationChanged, this, &PasteButtonView::refresh);
    // The plain button's state does not depend on the queue, so it need not listen.
    if (next)
        connect(&model, &PasteKit::queueChanged, this, &PasteButtonView::refresh);
    connect(&permissions, &Center::permissionsChanged, this, &PasteButtonView::refresh);
    refresh();
}

void PasteButtonView::refresh()
{
    const PasteButton button = PasteButton::make(m_model, m_permissions, m_shown.next);
    // The empty-text test lets the constructor's first refresh through even if the derived value
    // equals the initial m_shown.
    if (button == m_shown && !text().isEmpty())
        return;
    m_shown = button;
    setText(button.title);
    setSymbol(button.locked ? QStringLiteral("lock.fill") : QString());
    setEnabled(button.enabled);
    setProminent(button.prominent);
    // On the accent fill the lock takes the title's colour: the locked colour would vanish there.
    setSymbolColor(button.prominent ? std::nullopt : std::optional(Color::locked()));
    setToolTip(button.help);
    updateGeometry();
}
