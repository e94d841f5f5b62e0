#pragma once

#include <QObject>
#include <QString>

class Center;

// The settings backup card's model: export to a file and review-then-import from one, each
// outcome reported in one line. Lives as long as its card; nothing of it is stored.
class TransferPanel : public QObject {
    Q_OBJECT

public:
    explicit TransferPanel(QObject* parent = nullptr);

    bool includeWorkflows() const { return m_includeWorkflows; }
    void setIncludeWorkflows(bool include);
    // The last outcome; empty hides the line.
    QString message() const { return m_message; }
    bool failed() const { return m_failed; }

    // Gathers and self-checks the backup, asks where to save it and writes it in one step.
    void save(Center& center);
    // Asks for a backup, checks it, shows what it would change and applies it on confirmation.
    void review(Center& center);

    static inline const QString saveMessage = QStringLiteral(
        "Save a plain-text settings backup. Keep it private if your workflows include client names or filters.");
    static inline const QString openMessage = QStringLiteral("Choose a .quorvantelis settings backup to review.");
    static inline const QString reviewTitle = QStringLiteral("Review settings before importing");
    static inline const QString reviewText = QStringLiteral(
        "Apply these preferences and merge pins, shortcuts and workflows. No workflow will run. Existing shortcuts "
        "win conflicts.");
    static inline const QString applyTitle = QStringLiteral("Apply settings");
    static inline const QString importFailure = QStringLiteral("Couldn’t import this backup. ");

Q_SIGNALS:
    void includeWorkflowsChanged(bool include);
    // The outcome line changed: its text, its colour or both.
    void outcomeChanged();

private:
    void report(const QString& message, bool failed);

    bool m_includeWorkflows = true;
    QString m_message;
    bool m_failed = false;
};
