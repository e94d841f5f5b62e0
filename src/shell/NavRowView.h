#pragma once

#include "shell/kit/TileButton.h"

class SymbolIcon;
class TextBlock;

// One navigation row of the sidebar: a symbol, the page title and an optional trailing count or
// badge; drawn on a card while selected.
class NavRowView : public TileButton {
    Q_OBJECT

public:
    NavRowView(const QString& title, const QString& symbol, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // A plain trailing number ("Pinned", "Enabled"), or none.
    void setCount(std::optional<int> count);
    // The Permissions badge with its help text, or none.
    void setBadge(std::optional<int> count, const QString& help);
    QString trailingText() const;

    static QString nameFor(const QString& title) { return QStringLiteral("nav:") + title; }
    static inline const QString countName = QStringLiteral("navCount");
    static inline const QString badgeName = QStringLiteral("navBadge");

    static constexpr int height = 31;
    static constexpr double radius = 9;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    bool m_selected = false;
    SymbolIcon* m_icon;
    TextBlock* m_label;
    TextBlock* m_count;
    TextBlock* m_badge;
};
