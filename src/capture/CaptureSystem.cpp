#include "capture/CaptureSystem.h"

#include "capture/NoteLink.h"

namespace CaptureSystem {

// A placeholder until the system toggles and quick actions are built.
void run(const QString&) {}

std::optional<QString> noteURL(const QString& noteId)
{
    const auto link = NoteLink::fromNoteId(noteId);
    if (!link)
        return std::nullopt;
    return link->url();
}

} // namespace CaptureSystem
