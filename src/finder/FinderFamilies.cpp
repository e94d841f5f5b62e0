/*
 * Builds what the task families share, then the families themselves, and empties their memory on
 * request.
 */
#include "finder/FinderFamilies.h"

// Members are built in the order the header declares them: `context` follows the four objects it
// takes, and `behaviours` copies `runInFront` before `cutKeys` moves it away.
FinderFamilies::FinderFamilies(QObject& owner, const std::function<bool()>& finderAuthorized,
                               std::function<void(const QPointF& at)> showMenu,
                               std::function<void(FinderTask)> runInFront)
    : results(owner, prompts),
      transfers(owner, prompts, results), context{owner, bridge, prompts, results, transfers, finderAuthorized},
      configuration(prompts), folders(context), organize(context, configuration), copies(context), manage(context),
      images(context), sharing(context), reports(context), window(context), columns(context),
      behaviours(context, columns, std::move(showMenu), runInFront), cutKeys(context, std::move(runInFront))
{
}

void FinderFamilies::forget()
{
    columns.cancel();
    organize.forget();
    behaviours.forget();
    cutKeys.setCut({});
}
