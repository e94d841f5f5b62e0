#pragma once

#include "finder/FinderContext.h"
#include "finder/FinderTask.h"

#include <QList>
#include <QUrl>

class FinderConfiguration;

// The organize tasks: open with another application, cut files and paste them later, move or copy
// to a chosen or favourite folder, combine folders and flatten a folder. Throws FileActionError or
// the file system's error; work on many files runs in the background and ends through `done`.
class FinderOrganizeTasks {
public:
    FinderOrganizeTasks(const FinderContext& context, FinderConfiguration& configuration)
        : m_context(context), m_configuration(configuration)
    {
    }

    // At most this many nested items are gathered by "Flatten folder".
    static constexpr int flattenLimit = 5000;

    void openWith(const QList<QUrl>& items, const finder::Done& done);
    // "Cut files": the items are held until "Paste cut files" (an earlier cut is dropped).
    void hold(const QList<QUrl>& items);
    // "Paste cut files": the held files move into the folder; they stay held unless they moved.
    void pasteHeld(const QUrl& folder, const finder::Done& done);
    // The files held by "Cut files", in memory only.
    const QList<QUrl>& heldFiles() const { return m_heldFiles; }
    void forget() { m_heldFiles.clear(); }

    // `move` and `copy` to a chosen folder, `savedMove` and `savedCopy` to a favourite one.
    void moveOrCopy(FinderTask task, const QList<QUrl>& items, const finder::Done& done);
    void moveOrCopyToFavorite(FinderTask task, const QList<QUrl>& items, const finder::Done& done);
    void combine(const QList<QUrl>& items, const finder::Done& done);
    void flatten(const QList<QUrl>& items, const finder::Done& done);

private:
    FinderContext m_context;
    FinderConfiguration& m_configuration;
    QList<QUrl> m_heldFiles;
};
