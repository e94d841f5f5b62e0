#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The ten text operations of the clipboard studio. The title is the raw value: it names the
// operation in the studio's lists.
enum class PasteTransform { clean, unique, sort, lower, upper, title, email, web, csv, plain };

namespace PasteTransforms {

// Every operation, in the order the studio lists them.
inline constexpr std::array<PasteTransform, 10> allCases{
    PasteTransform::clean, PasteTransform::unique, PasteTransform::sort, PasteTransform::lower, PasteTransform::upper,
    PasteTransform::title, PasteTransform::email,  PasteTransform::web,  PasteTransform::csv,   PasteTransform::plain};

// "Trim lines", "Remove duplicate lines" ...
QString title(PasteTransform transform);
// The operation with exactly this title (case-sensitive); none for any other text.
std::optional<PasteTransform> fromTitle(const QString& title);

// The operation applied to `text`. Pure; any thread may call it.
QString apply(PasteTransform transform, const QString& text);

// The lines the line operations work on: a carriage return and line feed pair, a lone carriage
// return and a line feed each end a line; empty lines are kept, so n breaks give n + 1 lines.
QStringList lines(const QString& text);

} // namespace PasteTransforms
