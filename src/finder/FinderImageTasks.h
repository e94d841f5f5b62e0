#pragma once

#include "finder/FinderContext.h"
#include "finder/FinderTask.h"
#include "finder/QVFiles.h"

#include <QList>
#include <QUrl>

#include <memory>

// The image and naming tasks: copies without location data or metadata, the payloads of the codes
// in images, and names suggested by the on-device language model. The reading and writing runs in
// the background and ends through `done`.
class FinderImageTasks {
public:
    explicit FinderImageTasks(const FinderContext& context) : m_context(context) {}

    // `removeGPS` or `removeMetadata`: stripped copies beside the originals, revealed.
    void stripCopies(FinderTask task, const QList<QUrl>& items, const finder::Done& done);
    void copyCodes(const QList<QUrl>& items, const finder::Done& done);
    // Names asked of the model one item at a time, then renamed together after one confirmation.
    void aiName(const QList<QUrl>& items, const finder::Done& done);

private:
    struct Naming;
    void nameNext(std::shared_ptr<Naming> naming, const finder::Done& done);
    void renamePlanned(const QVFiles::Plan& plan, const finder::Done& done);

    FinderContext m_context;
};
