// Damaged "studio.workspaces" records: the library always starts with usable profiles, bytes it
// cannot read are never replaced, and the first edit keeps them aside unchanged.

#include "app/DecodingError.h"
#include "app/Pref.h"
#include "support/Mutator.h"
#include "windows/WorkspaceKit.h"
#include "workflows/StudioKeys.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Wraps the bytes in depth pairs of brackets: a depth of 2 turns x into [[x]]. The result is valid
// JSON whenever the inner bytes are, which exercises deep nesting and not just broken syntax.
QByteArray nestJson(const QByteArray& inner, int depth)
{
    return QByteArray("[").repeated(depth) + inner + QByteArray("]").repeated(depth);
}

// Each input is stored as the profile record, decoded directly to learn what to expect, and then
// loaded by a kit. The callback returns false as soon as one of the rules does not hold.
TEST(WorkspaceFuzz, DamagedProfilesNeverCrashAndAreKeptAsStored)
{
    // Two profiles, one with nearly every field filled and one with empty names and lists, so that
    // mutations start from both shapes. The second seed below is the empty list.
    const QByteArray seed =
        R"([{"id":"6F1C2D3E-0000-4000-8000-000000000001","name":"Focus","apps":[{"id":"com.apple.Safari",)"
        R"("name":"Safari","position":"Remembered","screen":"37D8832A-2D66-02CA-B9F7-8F30A301B230",)"
        R"("frame":[[0.25,0.5],[0.5,0.25]]},{"id":"com.apple.Mail","name":"Mail","position":"Left half",)"
        R"("screen":""}],"folders":["file:///Users/me/Documents/"],"output":"USB-1","outputName":"Desk",)"
        R"("adjustVolume":true,"level":45,"awake":true,"enter":"Focus","leave":""},)"
        R"({"id":"6F1C2D3E-0000-4000-8000-000000000002","name":"","apps":[],"folders":[],"output":"",)"
        R"("outputName":"","adjustVolume":false,"level":30,"awake":false,"enter":"","leave":"Done"}])";
    testsupport::Mutator mutator({seed, QByteArray("[]")}, 38);
    mutator.nest = nestJson;
    int read = 0;
    testsupport::fuzz(mutator, 3000, [&](const QByteArray& input) {
        Pref::defaults().set(StudioKeys::workspaces, input);
        bool decodes = true;
        // Stays false when the record cannot be decoded, and also when two profiles share an id,
        // since the kit drops the later one. Two profiles with the same id give 1 distinct id
        // against 2 decoded, so the original bytes must be kept aside.
        bool whole = false; // read with nothing left out
        try {
            const auto decoded = WorkspacePreset::decode(input);
            QSet<QUuid> distinct;
            for (const WorkspacePreset& preset : decoded)
                distinct.insert(preset.id);
            whole = distinct.size() == qsizetype(decoded.size());
        } catch (const DecodingError&) {
            decodes = false;
        }
        WorkspaceKit kit;
        QSet<QUuid> ids;
        for (const WorkspacePreset& preset : kit.presets()) {
            ids.insert(preset.id);
            // The results are not looked at; these calls only have to survive whatever names,
            // levels and identifiers the damaged record left in the profile.
            preset.startSummary();
            kit.profileActions();
        }
        // Holds for undecodable and for empty input as well: there is at least one profile, and no
        // id occurs twice, because the selection finds a profile by its id.
        if (kit.presets().empty() || ids.size() != qsizetype(kit.presets().size()))
            return false;
        if (std::none_of(kit.presets().begin(), kit.presets().end(),
                         [&](const WorkspacePreset& p) { return p.id == kit.selected(); }))
            return false;
        read += decodes ? 1 : 0;
        // What does not read stays exactly as it was stored.
        if (!decodes && Pref::defaults().data(StudioKeys::workspaces) != input)
            return false;
        // The first edit loses nothing: what was not read whole is kept aside as it was stored.
        Pref::defaults().remove(StudioKeys::workspaces + QStringLiteral(".unreadable"));
        // A copy, since create() changes the kit's own list. The old record kept aside was removed
        // just above, so one found after the edit can only come from this input.
        const auto before = kit.presets();
        kit.create(WorkspaceKit::Source::fresh);
        const QVariant aside = Pref::defaults().object(StudioKeys::workspaces + QStringLiteral(".unreadable"));
        // The edit adds exactly one profile, and what is stored afterwards decodes to the list in
        // memory.
        if (kit.presets().size() != before.size() + 1 ||
            WorkspacePreset::decode(Pref::defaults().data(StudioKeys::workspaces)) != kit.presets())
            return false;
        // Both directions count: a record read whole leaves no copy behind, and any other is kept
        // byte for byte. For "[]" there are 0 ids and 0 profiles, so it counts as whole although
        // the kit then makes a fresh profile.
        return whole ? !aside.isValid() : aside == QVariant(input);
    });
    // Without one input that decodes, the run would have tested only the path for unreadable
    // records.
    EXPECT_GT(read, 0);
}

} // namespace
