// Damaged note links and Notes ids, as a link from anywhere may arrive: each is refused or read
// into a link that writes back to what was read, and the id sent to Notes keeps its one form.

#include "capture/NoteLink.h"
#include "support/Mutator.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The only ids a script to Notes may quote: nothing in them can end the string literal.
bool sendable(const QString& noteId)
{
    static const QRegularExpression form(QStringLiteral(
        "^x-coredata://[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}/ICNote/p(0|[1-9][0-9]*)$"));
    return form.match(noteId).hasMatch();
}

bool sound(const std::optional<NoteLink>& link)
{
    if (!link)
        return true;
    const auto again = NoteLink::parse(link->url());
    const auto fromId = NoteLink::fromNoteId(link->noteId());
    return sendable(link->noteId()) && again && again->store == link->store && again->number == link->number &&
           fromId && fromId->store == link->store && fromId->number == link->number;
}

TEST(NoteLinkFuzz, DamagedLinksAreRefusedOrReadBackTheSame)
{
    testsupport::Mutator mutator({QByteArray("quorvantelis://note/0B9E2F3C-1D2A-4B5C-8D6E-7F8091A2B3C4/1234"),
                                  QByteArray("quorvantelis://note/6f1c4e2a-0b3d-4c5e-8f90-1a2b3c4d5e6f/+7"),
                                  QByteArray("x-coredata://0B9E2F3C-1D2A-4B5C-8D6E-7F8091A2B3C4/ICNote/p1234"),
                                  QByteArray("x-coredata://6f1c4e2a-0b3d-4c5e-8f90-1a2b3c4d5e6f/ICNote/p007")},
                                 0x4E07E);
    testsupport::fuzz(mutator, 6000, [](const QByteArray& input) {
        const QString text = QString::fromUtf8(input);
        return sound(NoteLink::parse(text)) && sound(NoteLink::fromNoteId(text));
    });
}

} // namespace
