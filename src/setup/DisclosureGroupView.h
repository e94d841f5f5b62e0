#pragma once

#include <QWidget>

class PlainButton;

// A titled group whose content shows only while it is expanded; collapsed at first. A click on
// the title toggles it.
class DisclosureGroupView : public QWidget {
    Q_OBJECT

public:
    DisclosureGroupView(const QString& title, QWidget* content, QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    PlainButton* toggle() const { return m_toggle; }
    QWidget* content() const { return m_content; }

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    PlainButton* m_toggle;
    QWidget* m_content;
    bool m_expanded = false;
};
