/*
 * Holds the decisions behind the review page as free functions that keep no state: each works from
 * its arguments and acts on the session, the confirmation dialog or the workspace. Refusals are
 * quiet, either a false result or an early return.
 */
#include "review/ReviewPage.h"

#include "app/QV.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/Workspace.h"
#include "review/MediaReview.h"

#include <QPointer>

#include <algorithm>

namespace ReviewPage {

QString clipCount(qsizetype count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" clip") : QStringLiteral(" clips"));
}

bool accepts(const QList<QUrl>& dropped)
{
    // std::all_of is true for an empty list, so emptiness has to be refused separately.
    return !dropped.isEmpty() &&
           std::all_of(dropped.begin(), dropped.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

void reveal(const QUrl& url)
{
    try {
        QVFiles::check(url, QVFiles::AllowLink::no);
    } catch (const std::exception&) {
        return;
    }
    plat::Workspace::shared().reveal({QVFiles::path::of(url)});
}

void clear(MediaReview& model)
{
    // Either a rating or a trim range is enough to ask first; declining leaves the session
    // untouched.
    if (!model.ratings().isEmpty() || !model.ranges().isEmpty()) {
        if (!QV::confirm(clearTitle, clearText, clearButton))
            return;
    }
    model.clear();
}

plat::MenuModel organizeMenu(MediaReview& model, OrganizeForm form)
{
    plat::MenuModel menu;
    // The entries run later than this call, so they hold a guarded pointer and do nothing once the
    // session is gone.
    QPointer<MediaReview> review = &model;
    if (model.preparePicks) {
        menu.add(plat::MenuItem::make(previewZip, [review] {
            if (review)
                review->prepare();
        }));
        if (form == OrganizeForm::toolbar)
            menu.addSeparator();
    }
    // sort(false) copies the originals, sort(true) below moves them.
    menu.add(plat::MenuItem::make(copyOriginals, [review] {
        if (review)
            review->sort(false);
    }));
    menu.add(plat::MenuItem::make(moveOriginals, [review] {
        if (review)
            review->sort(true);
    }));
    return menu;
}

} // namespace ReviewPage
