#pragma once

#include "shell/ApplicationScope.h"

#include <QStringList>
#include <QWidget>

class QVBoxLayout;

// Edits an application-list setting: one line per application with its name and a remove button,
// then "Add apps…". It redraws whenever the stored list changes.
class ApplicationScopeView : public QWidget {
    Q_OBJECT

public:
    ApplicationScopeView(Center& center, const Feature& feature, QWidget* parent = nullptr);

    void setFeature(const Feature& feature);
    const ApplicationScope& scope() const { return m_scope; }

    static inline const QString viewName = QStringLiteral("applicationScope");
    static inline const QString lineName = QStringLiteral("applicationScopeLine");
    static inline const QString nameName = QStringLiteral("applicationScopeName");
    static inline const QString removeName = QStringLiteral("applicationScopeRemove");
    static inline const QString addName = QStringLiteral("applicationScopeAdd");
    static inline const QString addTitle = QStringLiteral("Add apps…");

    static constexpr int maximumWidth = 173;
    static constexpr int spacing = 6;

private:
    void refresh();
    QWidget* line(int position, const QString& entry);

    Center& m_center;
    ApplicationScope m_scope;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_lines = nullptr;
    QStringList m_shown;
    bool m_drawn = false;
};
