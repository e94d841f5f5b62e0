// Damaged snippet stores, as a later version, a sync tool or a bad disk may leave them: the studio
// starts without crashing, shows exactly the snippets the bytes hold, and loses nothing stored,
// neither at the start nor at the first save.

#include "app/Pref.h"
#include "clipboard/PasteKit.h"
#include "support/Mutator.h"

#include <gtest/gtest.h>

namespace {

std::vector<QByteArray> seeds()
{
    const QUuid fixed = QUuid::fromString(QStringLiteral("6C0E2F5A-6C2B-4D86-9A4C-3B1F2E7A9D10"));
    return {
        PasteSnippet::encode({}),
        PasteSnippet::encode({{fixed, "Sign-off", "Best regards,\n{name}"}}),
        PasteSnippet::encode({{fixed, QStringLiteral("Ünïcode “title” 😀"), QStringLiteral("{date} · {time}\r\n\t{id}")},
                              {QUuid::createUuid(), "", ""},
                              {QUuid::createUuid(), "Quote \" and \\ slash", "\u0000 nul"}}),
        QByteArray(R"([{"text":"t","title":"T","id":"6c0e2f5a-6c2b-4d86-9a4c-3b1f2e7a9d10","extra":[1,{"a":null}]}])"),
    };
}

TEST(PasteSnippetFuzz, DamagedStoresStartCleanlyAndLoseNothingAtTheFirstSave)
{
    testsupport::Mutator mutator(seeds(), 0x5A1F);
    mutator.nest = [](const QByteArray& inner, int depth) {
        return QByteArray(depth, '[') + inner + QByteArray(depth, ']');
    };
    plat::Defaults& defaults = Pref::defaults();
    const QString aside = PasteKit::snippetsKey + QStringLiteral(".unreadable");
    testsupport::fuzz(mutator, 1500, [&](const QByteArray& input) {
        defaults.remove(aside);
        defaults.set(PasteKit::snippetsKey, input);
        const auto decoded = PasteSnippet::decode(input);
        PasteKit kit;
        // At the start: the snippets the bytes hold, or none, and the stored bytes untouched.
        if (kit.saved() != decoded.value_or(std::vector<PasteSnippet>{}))
            return false;
        if (defaults.object(PasteKit::snippetsKey) != input)
            return false;
        // The first save keeps every old snippet, or sets the unreadable bytes aside unchanged.
        kit.setName("New");
        kit.setText("new text");
        kit.save();
        const auto stored = PasteSnippet::decode(defaults.data(PasteKit::snippetsKey));
        if (!stored || stored->empty() || stored->front().title != "New")
            return decoded && decoded->size() >= size_t(PasteKit::maxSnippets);
        if (decoded)
            return std::vector<PasteSnippet>(stored->begin() + 1, stored->end()) == *decoded &&
                   !defaults.isStored(aside);
        return defaults.object(aside) == input && stored->size() == 1;
    });
}

} // namespace
