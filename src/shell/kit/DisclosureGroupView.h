#pragma once

#include <QWidget>

class QAbstractButton;
class SymbolIcon;

// A titled group whose content shows only while it is expanded; collapsed at first. A click on
// the title toggles it.
class DisclosureGroupView : public QWidget {
    Q_OBJECT

public:
    DisclosureGroupView(const QString& title, QWidget* content, QWidget* parent = nullptr);
    // A group whose label the caller lays out (a heading with a line under it, say), after the
    // chevron; the whole label toggles it.
    DisclosureGroupView(QWidget* label, QWidget* content, QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QAbstractButton* toggle() const { return m_toggle; }
    QWidget* content() const { return m_content; }

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    void place(QWidget* content);

    QAbstractButton* m_toggle = nullptr;
    SymbolIcon* m_chevron = nullptr; // of a laid-out label; a title's button draws its own
    QWidget* m_content;
    bool m_expanded = false;
};
