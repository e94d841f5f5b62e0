/*
 * Converts a shortcut between key events, JSON and printed text, and tells whether it may be
 * global. Reading is strict in both directions: JSON must hold two whole 32-bit numbers, and text
 * is accepted only if pretty() prints the parsed chord back exactly.
 */
#include "input/Chord.h"

#include "platform/KeyCodes.h"

#include <QJsonValue>

#include <cmath>

namespace {

// Takes 0 to 4294967295 without a fraction; 3.5, -1 and a missing value give nothing. A double
// holds each of these integers exactly, so the cast loses nothing.
std::optional<std::uint32_t> unsigned32(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number < 0 || number > 4294967295.0 || std::floor(number) != number)
        return std::nullopt;
    return std::uint32_t(number);
}

} // namespace

Chord Chord::fromEvent(const plat::Event& event)
{
    std::uint32_t mask = 0;
    if (event.flags & plat::EventFlag::command)
        mask |= command;
    if (event.flags & plat::EventFlag::control)
        mask |= control;
    if (event.flags & plat::EventFlag::alternate)
        mask |= option;
    if (event.flags & plat::EventFlag::shift)
        mask |= shift;
    return Chord{event.keyCode, mask};
}

QJsonObject Chord::toJson() const
{
    // qint64 holds the full unsigned range and is an integer type QJsonValue accepts directly.
    return QJsonObject{{QStringLiteral("key"), qint64(key)}, {QStringLiteral("modifiers"), qint64(modifiers)}};
}

std::optional<Chord> Chord::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto key = unsigned32(object.value(QStringLiteral("key")));
    const auto modifiers = unsigned32(object.value(QStringLiteral("modifiers")));
    if (!key || !modifiers)
        return std::nullopt;
    return Chord{*key, *modifiers};
}

QString Chord::pretty() const
{
    return plat::KeyCodes::shortcutText(key, modifiers);
}

// Parses loosely, then filters by printing. "⌘⇧K" yields both masks, but pretty() puts ⇧ before ⌘,
// so the text differs and the result is empty.
std::vector<Chord> Chord::fromPretty(const QString& text)
{
    std::uint32_t mask = 0;
    qsizetype at = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        const std::uint32_t bit = c == u'⌃'   ? control
                                  : c == u'⌥' ? option
                                  : c == u'⇧' ? shift
                                  : c == u'⌘' ? command
                                              : 0;
        if (!bit)
            break;
        mask |= bit;
    }
    const QStringView key = QStringView(text).sliced(at);
    std::vector<std::uint32_t> codes = plat::KeyCodes::codesLabelled(key);
    // The numeric form is tried only when no label matches. A code that has a label is dropped
    // below, because it prints as that label.
    if (codes.empty() && key.startsWith(u"Key ")) {
        bool ok = false;
        const uint code = key.sliced(4).toUInt(&ok);
        if (ok)
            codes.push_back(code);
    }
    // Only what prints exactly so: symbols in their order, each once, and no label written as a code.
    std::vector<Chord> chords;
    for (const std::uint32_t code : codes)
        if (const Chord chord{code, mask}; chord.pretty() == text)
            chords.push_back(chord);
    return chords;
}

bool Chord::acceptable() const
{
    if (modifiers & (command | option | control))
        return true;
    // The code bound excludes the letter F, key code 3, whose label also starts with F.
    const auto name = plat::KeyCodes::label(key);
    return name && name->startsWith(QLatin1Char('F')) && key > 95;
}
