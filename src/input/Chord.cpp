#include "input/Chord.h"

#include <QHash>
#include <QJsonValue>

#include <cmath>

namespace {

std::optional<std::uint32_t> unsigned32(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number < 0 || number > 4294967295.0 || std::floor(number) != number)
        return std::nullopt;
    return std::uint32_t(number);
}

const QHash<std::uint32_t, QString>& labels()
{
    static const QHash<std::uint32_t, QString> table{
        // letters
        {0, "A"},
        {1, "S"},
        {2, "D"},
        {3, "F"},
        {4, "H"},
        {5, "G"},
        {6, "Z"},
        {7, "X"},
        {8, "C"},
        {9, "V"},
        {11, "B"},
        {12, "Q"},
        {13, "W"},
        {14, "E"},
        {15, "R"},
        {16, "Y"},
        {17, "T"},
        {31, "O"},
        {32, "U"},
        {34, "I"},
        {35, "P"},
        {37, "L"},
        {38, "J"},
        {40, "K"},
        {45, "N"},
        {46, "M"},
        // digits
        {18, "1"},
        {19, "2"},
        {20, "3"},
        {21, "4"},
        {22, "6"},
        {23, "5"},
        {25, "9"},
        {26, "7"},
        {28, "8"},
        {29, "0"},
        // punctuation
        {24, "="},
        {27, "-"},
        {30, "]"},
        {33, "["},
        {39, "'"},
        {41, ";"},
        {42, "\\"},
        {43, ","},
        {44, "/"},
        {47, "."},
        {50, "`"},
        // named keys
        {36, "↩"},
        {48, "⇥"},
        {49, "Space"},
        {51, "⌫"},
        {53, "Esc"},
        {115, "Home"},
        {116, "Page Up"},
        {117, "⌦"},
        {119, "End"},
        {121, "Page Down"},
        {123, "←"},
        {124, "→"},
        {125, "↓"},
        {126, "↑"},
        // numeric pad
        {65, "Decimal"},
        {67, "×"},
        {69, "+"},
        {75, "÷"},
        {76, "Enter"},
        {78, "−"},
        {81, "="},
        {82, "Pad 0"},
        {83, "Pad 1"},
        {84, "Pad 2"},
        {85, "Pad 3"},
        {86, "Pad 4"},
        {87, "Pad 5"},
        {88, "Pad 6"},
        {89, "Pad 7"},
        {91, "Pad 8"},
        {92, "Pad 9"},
        // function keys
        {122, "F1"},
        {120, "F2"},
        {99, "F3"},
        {118, "F4"},
        {96, "F5"},
        {97, "F6"},
        {98, "F7"},
        {100, "F8"},
        {101, "F9"},
        {109, "F10"},
        {103, "F11"},
        {111, "F12"},
        {105, "F13"},
        {107, "F14"},
        {113, "F15"},
    };
    return table;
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

std::optional<QString> Chord::label(std::uint32_t keyCode)
{
    auto it = labels().constFind(keyCode);
    if (it == labels().constEnd())
        return std::nullopt;
    return it.value();
}

QString Chord::pretty() const
{
    QString text;
    if (modifiers & control)
        text += QStringLiteral("⌃");
    if (modifiers & option)
        text += QStringLiteral("⌥");
    if (modifiers & shift)
        text += QStringLiteral("⇧");
    if (modifiers & command)
        text += QStringLiteral("⌘");
    return text + label(key).value_or(QStringLiteral("Key %1").arg(key));
}

bool Chord::acceptable() const
{
    if (modifiers & (command | option | control))
        return true;
    const auto name = label(key);
    return name && name->startsWith(QLatin1Char('F')) && key > 95;
}
