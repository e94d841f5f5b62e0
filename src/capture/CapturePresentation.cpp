/*
 * Keeps the state of one result window and signals its changes, so setting the same value twice
 * emits nothing.
 */
#include "capture/CapturePresentation.h"

#include "platform/Pasteboard.h"
#include "platform/Timer.h"

void CapturePresentation::setTranslating(bool translating)
{
    if (m_translating == translating)
        return;
    m_translating = translating;
    Q_EMIT translatingChanged(translating);
}

void CapturePresentation::copy(const QString& text)
{
    auto& pasteboard = plat::Pasteboard::general();
    pasteboard.clearContents();
    // A repeated copy still rewrites the pasteboard, but copiedChanged is emitted for the first
    // success alone.
    if (!pasteboard.setString(text) || m_copied)
        return;
    m_copied = true;
    Q_EMIT copiedChanged(true);
}

void CapturePresentation::appeared(bool translate)
{
    if (translate)
        plat::after(translateDelay, this, [this] { setTranslating(true); });
}
