/*
 * Words the two texts of the access prompt that depend on the intent: what happens after
 * verification, and how far along a key is. Both functions read only their arguments and keep
 * nothing between calls.
 */
#include "setup/AccessPrompt.h"

#include "input/InputKeys.h"
#include "workflows/StudioKeys.h"

namespace AccessPrompt {

QString resumeText(const AccessIntent& intent)
{
    const Feature& feature = intent.feature;
    using Case = Feature::Kind::Case;
    // The checks on the id come before those on the kind, so these features get their own wording
    // whatever kind they have. This one matches a prefix, the next compares whole ids.
    if (feature.id.startsWith(InputKeys::lockPrefix))
        return QStringLiteral("After access is verified, you’ll be asked to confirm before any mouse or keyboard "
                              "input is paused.");
    if (feature.id == StudioKeys::next || feature.id == StudioKeys::plain)
        return QStringLiteral("Once access is verified, select your text field and use Paste again. This protects "
                              "you from pasting into a different app.");
    // The selection is tested before it is dereferenced. A choice without one falls through to the
    // last sentence.
    if (intent.selection && feature.kind.is(Case::choice))
        return QStringLiteral("Quorvantelis will apply “") + *intent.selection +
               QStringLiteral("” once macOS verifies access.");
    if (feature.kind.is(Case::toggle))
        return QStringLiteral("Quorvantelis will enable this tool once macOS verifies access.");
    if (feature.kind.is(Case::action) || feature.kind.is(Case::config))
        return QStringLiteral("Quorvantelis will run this tool once macOS verifies access. Any usual confirmation "
                              "still applies.");
    return QStringLiteral("Once macOS verifies access, you can finish configuring this tool.");
}

QString stepText(const AccessIntent& intent, const PermissionKey& key)
{
    const auto& keys = intent.keys;
    const auto at = std::find(keys.begin(), keys.end(), key);
    if (keys.size() < 2 || at == keys.end())
        return {};
    // For the second of three keys, the distance from the start is 1, so this gives "Step 2 of 3".
    return QStringLiteral("Step %1 of %2").arg(at - keys.begin() + 1).arg(keys.size());
}

} // namespace AccessPrompt
