#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <exception>
#include <optional>

// The modal questions and messages of the Finder module: alerts, the list chooser, the one-line
// prompt, the scrollable report and the open panel. Each runs through plat::Dialogs, whose test
// side scripts the answers.
class FinderPrompts {
public:
    // The text of a failure for the user.
    static QString message(const std::exception_ptr& failure);
    // The one alert of a failed task: titled with the task, the failure's text below.
    void showFailure(const QString& title, const std::exception_ptr& failure) const;
    // A plain alert with "OK".
    void showMessage(const QString& title, const QString& text) const;
    // An alert with `button` and "Cancel"; true only when `button` was chosen.
    bool confirm(const QString& title, const QString& text, const QString& button) const;

    // A modal alert titled `title` with a pop-up of `titles` (the first selected) and the buttons
    // `action` and "Cancel": the index chosen, or none when cancelled.
    std::optional<int> pick(const QString& title, const QStringList& titles, const QString& action) const;
    // A one-line question; the trimmed answer, or none when cancelled.
    std::optional<QString> input(const QString& title, const QString& message, const QString& value,
                                 const QString& label) const;
    // A scrollable report with "Done", "Copy report" and, with `more`, "Add files…"; true only when
    // "Add files…" was chosen.
    enum class More { no, yes };
    bool report(const QString& title, const QString& body, More more) const;

    // The module's open panel: the chosen items in the panel's order, empty when cancelled. Every
    // chosen item must lie within the file access scope, else FileActionError.
    enum class Choose { no, yes };
    // `startFolder`: where the panel opens (empty: where the system puts it).
    QList<QUrl> choose(const QString& message, Choose files, Choose folders, Choose multiple,
                       const std::optional<QStringList>& types = std::nullopt,
                       const QString& startFolder = QString()) const;
};
