/*
 * Keeps the library of saved workflows, the one being edited, and the preview, export and undo
 * runs made with it. A run goes from attached input through preview, which makes a plan, to run,
 * which exports that plan and records a receipt that undo can take back. Each of the three hands
 * copies to a background job, keeps its cancellation and future in m_task, and ends in finishTask.
 * They all refuse to start while busy. Changing the edit or the input drops the plan, so an export
 * matches what was last previewed.
 */
#include "workflows/Workshop.h"

#include "app/FileActionError.h"
#include "app/Pref.h"
#include "app/QV.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/UTType.h"
#include "workflows/StudioKeys.h"
#include "workflows/StudioPicker.h"
#include "workflows/WorkshopWork.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace {

QByteArray encoded(const std::vector<Recipe>& recipes)
{
    QJsonArray list;
    for (const Recipe& recipe : recipes)
        list.append(recipe.toJson());
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

struct Decoded {
    std::vector<Recipe> recipes;
    bool whole = false; // nothing was left out
};

// The stored workflows that decode as a whole list and pass validation, in stored order.
Decoded decoded(const QByteArray& data)
{
    // Data that is not JSON gives a null document, which is no array either, so both cases return
    // an empty result with whole still false.
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isArray())
        return {};
    std::vector<Recipe> all;
    try {
        for (const QJsonValue& element : document.array())
            all.push_back(Recipe::fromJson(element));
    } catch (const std::exception&) {
        return {}; // one element that does not read spoils the list
    }
    Decoded result;
    // A recipe that reads but fails validation is dropped alone. Of five read and four valid, four
    // are kept and whole becomes false, which makes the constructor set the stored data aside.
    for (Recipe& recipe : all) {
        try {
            recipe.validate();
            result.recipes.push_back(std::move(recipe));
        } catch (const std::exception&) {
        }
    }
    result.whole = result.recipes.size() == all.size();
    return result;
}

QString messageOf(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// Reads a workflow file of at most the file limit. A size that cannot be read counts as too large.
QByteArray readWorkflowFile(const QUrl& url)
{
    // Throws for a file that may not be used, before its size is asked for.
    QVFiles::file(url);
    const QString path = QVFiles::path::of(url);
    qint64 size = 0;
    try {
        size = plat::FileMeta::read(path).size;
    } catch (const std::exception&) {
        throw FileActionError(Workshop::tooLarge);
    }
    if (size > Recipe::maximumFileSize)
        throw FileActionError(Workshop::tooLarge);
    // The limit is passed again because the file may have grown since its size was read.
    const plat::Files::ReadResult read = plat::Files::readRegular(path, Recipe::maximumFileSize);
    if (read.status == plat::Files::ReadStatus::tooLarge)
        throw FileActionError(Workshop::tooLarge);
    if (read.status == plat::Files::ReadStatus::notRegular)
        QVFiles::file(url); // says why
    // Reached also when the second check above finds nothing to object to; EIO stands in when the
    // read gave no error number.
    if (read.status != plat::Files::ReadStatus::ok)
        throw plat::FileError(read.error != 0 ? read.error : EIO, path, plat::FileError::Operation::read);
    return read.bytes;
}

} // namespace

Workshop::Workshop() : m_store(Pref::defaults(), StudioKeys::recipes), m_rules(*this)
{
    auto& store = Pref::defaults();
    const bool stored = store.isStored(StudioKeys::recipes);
    if (stored) {
        Decoded read = decoded(store.data(StudioKeys::recipes));
        m_recipes = std::move(read.recipes);
        // What was left out would be gone with the next write: it is set aside first.
        if (!read.whole)
            m_store.markUnreadable();
    }
    // Examples fill an empty library, but are written only when nothing was stored. If stored data
    // exists and none of it could be used, it is left as it is until the next write.
    if (m_recipes.empty()) {
        m_recipes = Recipe::examples();
        if (!stored)
            store.set(StudioKeys::recipes, encoded(m_recipes));
    }
    // Needs at least one recipe. The examples provide for that here, and remove() refuses to take
    // the last one.
    m_edit = m_recipes.front();
}

Workshop::~Workshop() = default;

// The library.

bool Workshop::storesRecipe(const QString& toolId) const
{
    if (std::any_of(m_recipes.begin(), m_recipes.end(),
                    [&](const Recipe& recipe) { return recipe.toolId() == toolId; }))
        return true;
    // A workflow absent from the list may still be mentioned in data set aside as unreadable, and
    // then counts as stored. The prefix is cut off because the search is for the bare id.
    return m_store.keptMentions(toolId.mid(StudioKeys::recipePrefix.size()));
}

QStringList Workshop::notices() const
{
    QStringList lines;
    if (keepsUnreadable())
        lines.append(keptAside);
    if (m_rules.keepsUnreadable())
        lines.append(FolderRules::keptAside);
    return lines;
}

// Changes the list in memory only; storing it takes a call to persist().
void Workshop::append(const std::vector<Recipe>& recipes)
{
    if (recipes.empty())
        return;
    m_recipes.insert(m_recipes.end(), recipes.begin(), recipes.end());
    Q_EMIT recipesChanged();
}

// Writes the whole library each time, then tells the hook, which can therefore rely on the write
// having been made.
void Workshop::persist()
{
    m_store.write(encoded(m_recipes));
    if (onLibraryChanged)
        onLibraryChanged();
}

void Workshop::setEdit(const Recipe& recipe)
{
    // Setting an equal recipe must not go on to invalidate(), which would throw away a plan that
    // still fits.
    if (recipe == m_edit)
        return;
    m_edit = recipe;
    Q_EMIT editChanged();
    invalidate();
}

// Compares whole recipes, not ids: a saved workflow with one changed step counts as unsaved.
bool Workshop::editIsSaved() const
{
    return std::any_of(m_recipes.begin(), m_recipes.end(), [&](const Recipe& recipe) { return recipe == m_edit; });
}

void Workshop::rename()
{
    plat::Alert alert;
    alert.messageText = renameTitle;
    alert.field = plat::AlertField{m_edit.name, {}, QSizeF(280, 24)};
    alert.buttons = {{QStringLiteral("Save"), {}}, {QStringLiteral("Cancel"), QStringLiteral("\x1b")}};
    QString name = m_edit.name;
    // The index is that of the button, so 0 is Save; anything else leaves the edit alone.
    if (plat::Dialogs::runAlert(alert, name) != 0)
        return;
    Recipe renamed = m_edit;
    renamed.name = name.trimmed();
    // The new name goes into the edit first. If save() then finds it invalid, the error shows and
    // the edit keeps the name, still unsaved.
    setEdit(renamed);
    save();
}

void Workshop::save()
{
    try {
        m_edit.validate();
    } catch (const std::exception& error) {
        setError(messageOf(error));
        return;
    }
    // The id decides between replacing and adding, so a renamed workflow keeps its place and a
    // duplicate, having a new id, goes to the end.
    const auto same =
        std::find_if(m_recipes.begin(), m_recipes.end(), [&](const Recipe& recipe) { return recipe.id == m_edit.id; });
    if (same != m_recipes.end())
        *same = m_edit;
    else
        m_recipes.push_back(m_edit);
    Q_EMIT recipesChanged();
    persist();
    setError({});
}

// Makes the copy the current edit without storing it; it joins the library on save(). At most 55
// characters of the name are kept and " copy" adds 5, so a name of 58 characters ends up at 60.
void Workshop::duplicate()
{
    Recipe copy = m_edit;
    copy.id = QUuid::createUuid();
    // Within the name limit however long the original is.
    copy.name = plat::Text::graphemePrefix(copy.name, 55) + QStringLiteral(" copy");
    setEdit(copy);
}

void Workshop::remove()
{
    // An edit with unsaved changes cannot be removed, and neither can the last workflow.
    if (!editIsSaved() || m_recipes.size() < 2)
        return;
    // A copy is needed, since m_edit is replaced before the end.
    const Recipe removed = m_edit;
    if (!QV::confirm(QStringLiteral("Remove ") + removed.name + QLatin1Char('?'),
                     QStringLiteral("Exported files and existing folder rules will stay in place."),
                     QStringLiteral("Remove")))
        return;
    // Called while the workflow is still in the library, so the hook can still find it there.
    if (onRecipeRemoved)
        onRecipeRemoved(removed.toolId());
    std::erase_if(m_recipes, [&](const Recipe& recipe) { return recipe.id == removed.id; });
    Q_EMIT recipesChanged();
    // Folder rules keep their own copy of the workflow.
    setEdit(m_recipes.front());
    persist();
}

// Exports the edit as it stands, saved or not, provided it validates.
void Workshop::share()
{
    try {
        m_edit.validate();
    } catch (const std::exception& error) {
        setError(messageOf(error));
        return;
    }
    // Qt writes an object's keys in sorted order.
    const QByteArray data = QJsonDocument(m_edit.toJson()).toJson(QJsonDocument::Indented);
    try {
        StudioPicker::write(data, m_edit.name + QStringLiteral(".json"), nullptr);
    } catch (const std::exception& error) {
        setError(messageOf(error));
    }
}

void Workshop::load()
{
    plat::OpenPanel panel;
    panel.message = importMessage;
    panel.files = true;
    panel.folders = false;
    panel.multiple = false;
    panel.contentTypes = {plat::UTType::json};
    const std::optional<QList<QUrl>> chosen = StudioPicker::inScope(plat::Dialogs::runOpenPanel(panel));
    if (!chosen || chosen->isEmpty())
        return;
    Recipe imported;
    try {
        imported = Recipe::decode(readWorkflowFile(chosen->front()));
    } catch (const std::exception& error) {
        setError(messageOf(error));
        return;
    }
    // The imported workflow only becomes the edit, and only if select() accepts; it enters the
    // library when saved.
    select(imported);
}

void Workshop::setPanel(const QString& panel)
{
    if (m_panel == panel)
        return;
    m_panel = panel;
    Q_EMIT panelChanged();
}

// The published state.

void Workshop::setError(const QString& error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void Workshop::setProgress(const QString& progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
}

void Workshop::setPlan(std::optional<Delivery::Plan> plan)
{
    // Plans are not compared with each other: a new plan always signals, and only clearing an
    // absent one is silent.
    if (!plan && !m_plan)
        return;
    m_plan = std::move(plan);
    Q_EMIT planChanged();
}

void Workshop::setInput(const QList<QUrl>& input)
{
    if (m_input == input)
        return;
    m_input = input;
    Q_EMIT inputChanged();
}

void Workshop::setPreviewPage(int page)
{
    if (m_previewPage == page)
        return;
    m_previewPage = page;
    Q_EMIT previewPageChanged();
}

void Workshop::setOutput(const std::optional<QUrl>& output)
{
    if (m_output == output)
        return;
    m_output = output;
    Q_EMIT outputChanged();
}

// The working side.

void Workshop::invalidate()
{
    // Input and destination are kept. The error is cleared as well, so a caller with something to
    // report sets it after this call.
    setPlan(std::nullopt);
    setPreviewPage(0);
    setError({});
}

bool Workshop::attach(const QList<QUrl>& urls)
{
    if (busy())
        return false;
    setPanel(buildPanel);
    invalidate();
    // The old input goes before the new one is checked, so a refusal leaves nothing attached
    // instead of files the user meant to replace.
    setInput({});
    setOutput(std::nullopt);
    for (const QUrl& url : urls) {
        try {
            QVFiles::check(url, QVFiles::AllowLink::no);
        } catch (const FileActionError&) {
            setError(StudioPicker::outsideScope);
            return false;
        }
    }
    // Folders are opened by the preview, which takes their direct children.
    setInput(urls);
    return true;
}

bool Workshop::choose()
{
    plat::OpenPanel panel;
    panel.message = chooseMessage;
    panel.files = true;
    panel.folders = true;
    panel.multiple = true;
    const std::optional<QList<QUrl>> chosen = StudioPicker::inScope(plat::Dialogs::runOpenPanel(panel));
    if (!chosen || chosen->isEmpty())
        return false;
    return attach(*chosen);
}

bool Workshop::select(const Recipe& recipe)
{
    if (busy())
        return false;
    // Asks only when the edit differs from everything stored, as switching would lose it.
    if (!editIsSaved() && !QV::confirm(discardTitle, m_edit.name, QStringLiteral("Switch workflow")))
        return false;
    setEdit(recipe);
    // On the rules panel a workflow can be picked without being taken away from it.
    if (m_panel != rulesPanel)
        setPanel(buildPanel);
    return true;
}

void Workshop::finishTask()
{
    // Dropped before busyChanged, so a listener reacting to the signal finds the task gone.
    m_task.reset();
    Q_EMIT busyChanged();
    setProgress({});
}

// Only asks the job to end; m_task stays until the job's completion calls finishTask().
void Workshop::cancelTask()
{
    if (m_task)
        m_task->cancellation.cancel();
}

void Workshop::preview()
{
    if (busy())
        return;
    if (m_input.isEmpty())
        choose();
    // Still empty when the user cancelled the panel or the choice was refused.
    if (m_input.isEmpty())
        return;
    invalidate();
    setProgress(preparingPreview);
    const plat::Cancellation cancellation = plat::Cancellation::make();
    const QDateTime now = plat::Clock::now();
    // The job works on copies of the edit and the input, so later changes to either do not reach
    // it. The completion shows a plan or an error; a cancelled job shows neither.
    std::shared_future<void> finished = workshopwork::detach(
        this, workshopwork::Priority::userInitiated,
        [recipe = m_edit, input = m_input, now, cancellation] {
            const Delivery::Selection chosen = Delivery::selection(input, cancellation);
            return Delivery::makePlan(recipe, chosen.items, now, chosen.omitted, cancellation);
        },
        [](Workshop& workshop, workshopwork::Outcome<Delivery::Plan> outcome) {
            if (outcome.value) {
                // Read before the plan is moved away. The error has to follow setPlan, as a plan
                // without rows is still shown.
                const bool empty = outcome.value->rows.isEmpty();
                workshop.setPlan(std::move(outcome.value));
                if (empty)
                    workshop.setError(noMatches); // the empty plan stays shown
            } else if (!outcome.cancelled) {
                workshop.setError(outcome.error);
            }
            workshop.finishTask();
        });
    m_task = Task{cancellation, std::move(finished)};
    Q_EMIT busyChanged();
}

void Workshop::reportProgress(int done, int rows)
{
    if (!busy())
        return; // the run already ended
    // With 12 rows, 10 reads "Processing 10 of 12…" while 12 switches to the verifying text, as
    // copying is over but the job is not.
    setProgress(done == rows ? verifyingExport : QStringLiteral("Processing %1 of %2…").arg(done).arg(rows));
}

void Workshop::run()
{
    if (busy() || !m_plan || m_plan->rows.isEmpty())
        return;
    std::optional<QUrl> destination = m_output;
    if (!destination)
        destination = StudioPicker::folder(destinationMessage); // for this run only
    // Tested again because the state may have changed while the folder panel was open.
    if (!destination || busy() || !m_plan)
        return;
    setError({});
    setProgress(preparingCopies);
    const plat::Cancellation cancellation = plat::Cancellation::make();
    const int rows = int(m_plan->rows.size());
    // Every fifth row and the last reach the main thread, so a large export does not flood it.
    QPointer<Workshop> self(this);
    auto progress = [self, rows](int done) {
        // With 12 rows, the calls for 5, 10 and 12 pass.
        if (done % 5 != 0 && done != rows)
            return;
        plat::post(nullptr, [self, done, rows] {
            if (self)
                self->reportProgress(done, rows);
        });
    };
    // The plan is copied into the job, so clearing m_plan meanwhile does no harm.
    std::shared_future<void> finished = workshopwork::detach(
        this, workshopwork::Priority::userInitiated,
        [plan = *m_plan, destination = *destination, progress, cancellation] {
            return Delivery::run(plan, destination, progress, cancellation);
        },
        [](Workshop& workshop, workshopwork::Outcome<Delivery::Receipt> outcome) {
            if (outcome.value) {
                workshop.record(*outcome.value);
                workshop.setPanel(resultsPanel);
                // Drops the used plan, so another export needs a new preview.
                workshop.invalidate(); // the input and the destination stay
            } else if (!outcome.cancelled) {
                workshop.setError(outcome.error);
            }
            workshop.finishTask();
        });
    m_task = Task{cancellation, std::move(finished)};
    Q_EMIT busyChanged();
}

void Workshop::record(const Delivery::Receipt& receipt)
{
    // Newest first, so cutting to the limit drops the oldest receipts.
    m_history.prepend(receipt);
    if (m_history.size() > historyLimit)
        m_history.resize(historyLimit);
    Q_EMIT historyChanged();
}

void Workshop::undo(const Delivery::Receipt& receipt)
{
    if (busy())
        return;
    const QString name = QVFiles::path::lastName(QVFiles::path::of(receipt.url));
    if (!QV::confirm(QStringLiteral("Undo export?"),
                     QStringLiteral("Move ") + name +
                         QStringLiteral(" to the Trash if its contents are unchanged. Originals stay in place."),
                     QStringLiteral("Undo")))
        return;
    // Another task may have begun while the question was open.
    if (busy())
        return;
    setProgress(verifyingContents);
    setError({});
    const plat::Cancellation cancellation = plat::Cancellation::make();
    std::shared_future<void> finished = workshopwork::detach(
        this, workshopwork::Priority::normal,
        [receipt, cancellation] {
            Delivery::undo(receipt, cancellation);
            // The undo itself returns nothing; true gives the outcome a value that marks success.
            return true;
        },
        [id = receipt.id](Workshop& workshop, workshopwork::Outcome<bool> outcome) {
            if (outcome.value) {
                // Matched by id in the history as it is now, not by a position remembered from
                // before the job. The receipt is removed only after a successful undo, so a failed
                // one can be tried again.
                const qsizetype removed =
                    workshop.m_history.removeIf([&](const Delivery::Receipt& kept) { return kept.id == id; });
                if (removed > 0)
                    Q_EMIT workshop.historyChanged();
            } else if (!outcome.cancelled) {
                workshop.setError(outcome.error);
            }
            workshop.finishTask();
        });
    m_task = Task{cancellation, std::move(finished)};
    Q_EMIT busyChanged();
}

void Workshop::start()
{
    m_rules.start();
}

void Workshop::stop()
{
    cancelTask();
    // The folder rules' run, if any, is cancelled too; both remove their staging folders as they
    // end, which a quit gives them a moment for.
    const std::optional<std::shared_future<void>> batch = m_rules.runningEnd();
    m_rules.stop();
    // One deadline serves both waits, so together they last at most stopWaitSeconds. If the first
    // uses it up, the second returns at once, whether or not its run has ended.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(stopWaitSeconds);
    if (m_task)
        m_task->finished.wait_until(deadline);
    if (batch)
        batch->wait_until(deadline);
}
