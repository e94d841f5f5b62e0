#pragma once

#include "app/Feature.h"

#include <QWidget>

class AccentIcon;
class Center;
class ContentButton;
class PlainButton;
class QHBoxLayout;
class RowControlView;
class RowDescriptionView;

// One tool row: icon, text, shortcut and pin buttons, and the control that runs the tool or
// changes its setting. It keeps nothing of its own: every redraw reads Center and the settings.
class ToolRowView : public QWidget {
    Q_OBJECT

public:
    ToolRowView(Center& center, const Feature& entry, QWidget* parent = nullptr);

    QString id() const { return m_entry.id; }
    // Shows another tool: the row looks and acts as one built for it.
    void setEntry(const Feature& entry);
    // The object name of the row of a tool id.
    static QString nameFor(const QString& id) { return QStringLiteral("toolRow:") + id; }

    static inline const QString iconName = QStringLiteral("rowIcon");
    static inline const QString accessName = QStringLiteral("rowAccess");
    static inline const QString shortcutName = QStringLiteral("rowShortcut");
    static inline const QString pinName = QStringLiteral("rowPin");
    static inline const QString removeName = QStringLiteral("rowRemove");
    static inline const QString accessHint = QStringLiteral("Review access without starting this tool");

    static constexpr int spacing = 12;
    static constexpr int trailingPadding = 16;
    static constexpr int verticalPadding = 14;
    static constexpr double iconSide = 34;
    static constexpr int buttonSpacing = 9;
    // The room a command's button or a switch takes at the trailing edge of a row with shortcut
    // and pin buttons: as wide as the widest of those controls.
    static constexpr int controlColumn = 112;
    static constexpr QSize keyboardFrame{21, 23};
    static constexpr QSize pinFrame{19, 23};
    static constexpr double buttonOpacity = 0.78;
    static constexpr double chordSize = 12;
    static constexpr double chordWash = 0.06;
    static constexpr double chordRadius = 5;
    static constexpr double buttonSymbolSize = 13;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // What follows the entry's kind: padding, colour, buttons, context menu.
    void shape();
    void refresh();
    void refreshIcon();
    void refreshDescription();
    // Whether the row shows the setting under `key`.
    bool shows(const QString& key) const;
    void refreshShortcut();
    void refreshPin();
    void openAccess();

    Center& m_center;
    Feature m_entry;
    QStringList m_parents;
    AccentIcon* m_icon;
    ContentButton* m_access;
    RowDescriptionView* m_description;
    QHBoxLayout* m_trailing;
    PlainButton* m_shortcut = nullptr;
    PlainButton* m_pin = nullptr;
    PlainButton* m_remove = nullptr;
    RowControlView* m_control;
    QWidget* m_controlSlot;
};
