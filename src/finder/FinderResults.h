#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class FinderPrompts;

// Where the tasks' results go: text onto the pasteboard, items revealed in Finder, files opened
// with an application, and a newly made item opened or revealed.
class FinderResults {
public:
    FinderResults(QObject& owner, const FinderPrompts& prompts) : m_owner(owner), m_prompts(prompts) {}

    // At most this many items are shown in Finder at once.
    static constexpr int revealLimit = 100;

    // Replaces the general pasteboard's contents with the text, as plain text.
    static void copyToPasteboard(const QString& text);
    // Finder comes forward with the items selected (the first `revealLimit` of them).
    static void reveal(const QList<QUrl>& urls);

    // Opens the files with the application at `application`; a failure is shown in an alert.
    void launch(const QList<QUrl>& urls, const QUrl& application);
    // What happens to an item just made: opened (when allowed and "finder.autoOpen" is on) or revealed.
    enum class MayOpen { no, yes };
    void created(const QUrl& url, MayOpen mayOpen);

private:
    QObject& m_owner;
    const FinderPrompts& m_prompts;
};
