/*
 * Works out, from one text and one operation, the result, the note and the flags that the buttons
 * follow.
 */
#include "clipboard/TransformPreview.h"

#include "platform/Text.h"

TransformPreview TransformPreview::make(const QString& text, PasteTransform transform)
{
    TransformPreview result;
    if (plat::Text::utf8Size(text) < previewLimit)
        result.preview = PasteTransforms::apply(transform, text);
    // Without a preview, both flags stay false for a large text, so replacing and copying remain
    // possible.
    result.unchanged = result.preview && !text.isEmpty() && plat::Text::canonicallyEqual(*result.preview, text);
    result.emptyResult = text.isEmpty() || (result.preview && result.preview->isEmpty());

    if (!result.preview)
        result.note = hiddenNote;
    else if (result.unchanged)
        result.note = sameNote;
    else if (result.emptyResult)
        result.note = text.isEmpty() ? emptyNote : noMatchNote;
    else {
        // Cuts between user-perceived characters, so an emoji built from several code points is
        // not split.
        result.shown = plat::Text::graphemePrefix(*result.preview, shownCharacters);
        if (result.shown.size() < result.preview->size())
            result.note = truncatedNote;
    }
    return result;
}
