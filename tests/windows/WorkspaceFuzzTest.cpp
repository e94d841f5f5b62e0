// Damaged "studio.workspaces" records: the library always starts with usable profiles, and bytes
// it cannot read are never replaced.

#include "app/DecodingError.h"
#include "app/Pref.h"
#include "support/Mutator.h"
#include "windows/WorkspaceKit.h"
#include "workflows/StudioKeys.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

QByteArray nestJson(const QByteArray& inner, int depth)
{
    return QByteArray("[").repeated(depth) + inner + QByteArray("]").repeated(depth);
}

TEST(WorkspaceFuzz, DamagedProfilesNeverCrashAndAreKeptAsStored)
{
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
        try {
            WorkspacePreset::decode(input);
        } catch (const DecodingError&) {
            decodes = false;
        }
        WorkspaceKit kit;
        QSet<QUuid> ids;
        for (const WorkspacePreset& preset : kit.presets()) {
            ids.insert(preset.id);
            preset.startSummary();
            kit.profileActions();
        }
        if (kit.presets().empty() || ids.size() != qsizetype(kit.presets().size()))
            return false;
        if (std::none_of(kit.presets().begin(), kit.presets().end(),
                         [&](const WorkspacePreset& p) { return p.id == kit.selected(); }))
            return false;
        read += decodes ? 1 : 0;
        // What does not read stays exactly as it was stored.
        return decodes || Pref::defaults().data(StudioKeys::workspaces) == input;
    });
    EXPECT_GT(read, 0);
}

} // namespace
