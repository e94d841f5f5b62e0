#pragma once

#include <QString>

class QWidget;
class TextBlock;

// A secondary sentence of the mixer page and the workspace settings: 12 points, regular, in
// `Color.soft`, a little air between lines, wrapping onto as many lines as it needs and never cut.
TextBlock* workspaceDetail(const QString& text, QWidget* parent = nullptr);

// The label of a collapsible card on those pages: a headline on one line above such a sentence.
struct DetailHeading {
    QWidget* widget;
    TextBlock* detail;
};
DetailHeading detailHeading(const QString& title, const QString& detail = QString());

namespace WorkspaceDetail {
inline constexpr double size = 12;
inline constexpr double lineSpacing = 1.5;
} // namespace WorkspaceDetail
