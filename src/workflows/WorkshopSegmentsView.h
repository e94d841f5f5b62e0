#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class SoftButton;

// A segmented choice among a few texts, drawn as a row of capsule buttons with the chosen one
// prominent; choosing one tells `chosen` and leaves the drawing to whoever holds the value.
class WorkshopSegmentsView : public QWidget {
    Q_OBJECT

public:
    WorkshopSegmentsView(const QStringList& titles, QWidget* parent = nullptr);

    void setCurrent(const QString& title);
    const QString& current() const { return m_current; }
    SoftButton* button(const QString& title) const;

Q_SIGNALS:
    void chosen(const QString& title);

private:
    std::vector<std::pair<QString, SoftButton*>> m_buttons;
    QString m_current;
};
