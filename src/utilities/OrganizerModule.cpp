/*
 * Keeps the folder watch in step with the settings. Starting the module, changing a setting or
 * running the folder tool leads to reset, which forgets what earlier passes learned and, with a
 * rule on and a folder stored, arms a repeating timer and polls at once. Each pass carries the
 * generation it began under, so replacing m_generation makes its later results stale, while
 * cancelPass merely stops the worker from reading more files.
 */
#include "utilities/OrganizerModule.h"

#include "app/FileActionError.h"
#include "app/Pref.h"
#include "app/QV.h"
#include "platform/Dialogs.h"
#include "utilities/OrganizerKeys.h"

#include <QStringList>

#include <exception>

namespace {

// The switches whose turning on, with a rule on and no folder yet, asks for a folder.
const QStringList switches = {OrganizerKeys::archive, OrganizerKeys::lower, OrganizerKeys::ics, OrganizerKeys::alarms,
                              OrganizerKeys::mount};

QString messageOf(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

OrganizerModule::OrganizerModule() = default;

// Does not wait for the worker: that holds the pass by shared pointer and its own copies of the
// sets, and results posted after this are dropped by the guard in onMain.
OrganizerModule::~OrganizerModule()
{
    cancelPass();
}

std::vector<Feature> OrganizerModule::features() const
{
    return catalogue();
}

void OrganizerModule::start()
{
    reset();
    observeMounts();
}

void OrganizerModule::stop()
{
    // The snapshot and the known files stay in place here; the reset in start clears them.
    m_timer.reset();
    m_generation = QUuid::createUuid();
    cancelPass();
    QObject::disconnect(m_observed);
    m_observed = {};
}

bool OrganizerModule::handle(plat::EventType, plat::Event&)
{
    return false;
}

std::vector<plat::EventType> OrganizerModule::eventTypes() const
{
    return {};
}

std::optional<QUrl> OrganizerModule::workingFolder()
{
    const QString path = Pref::defaults().string(OrganizerKeys::folder);
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

bool OrganizerModule::rules()
{
    const plat::Defaults& defaults = Pref::defaults();
    return defaults.boolean(OrganizerKeys::archive) || defaults.boolean(OrganizerKeys::lower) ||
           defaults.boolean(OrganizerKeys::ics);
}

// "14 days" gives 14 and "days" gives 30, but "0 days" gives 0, so code that computes a cutoff
// must raise the result to at least 1.
int OrganizerModule::days()
{
    constexpr int fallback = 30;
    const QStringList words = Pref::defaults().string(OrganizerKeys::age).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return fallback;
    bool ok = false;
    const int value = words.first().toInt(&ok, 10);
    return ok ? value : fallback;
}

void OrganizerModule::reset()
{
    m_generation = QUuid::createUuid();
    cancelPass();
    m_timer.reset();
    // Without a snapshot the next completed listing is a baseline: files already in the folder
    // count as known, so the lowercase and calendar rules leave them alone.
    m_previous.reset();
    m_known.clear();
    m_lastError.reset();
    if (!rules() || !workingFolder())
        return;
    m_timer = std::make_unique<plat::Timer>();
    m_timer->start(interval, plat::Repeat::repeating, [this] { plat::post(this, [this] { poll(); }); });
    // Returns at once if a cancelled pass has not ended yet, since m_checking is still set; the
    // first listing then waits for a later tick.
    poll();
}

void OrganizerModule::changed(const QString& id)
{
    if (rules() && !workingFolder() && switches.contains(id) && Pref::defaults().boolean(id)) {
        try {
            choose();
        } catch (const std::exception& error) {
            plat::Dialogs::showMessage(QStringLiteral("Working folder"), messageOf(error));
        }
        // Reached after a cancelled as well as a refused choice; either way the switch goes back
        // off.
        if (!workingFolder())
            Pref::set(id, false);
    }
    reset();
}

// Cancelling either dialog keeps the stored folder. The watch is not restarted here, so callers
// follow with reset.
void OrganizerModule::choose()
{
    const std::optional<QUrl> current = workingFolder();
    plat::OpenPanel panel;
    panel.message = QStringLiteral("Choose a dedicated folder for automatic cleanup.\n") +
                    (current ? current->toLocalFile() : QStringLiteral("Rules affect direct files only."));
    panel.files = false;
    panel.folders = true;
    const plat::PanelResponse chosen = plat::Dialogs::runOpenPanel(panel);
    if (!chosen || chosen->isEmpty())
        return;
    // Runs before the confirmation, so a refused folder throws without being offered or stored.
    const QString path = Organizer::folder(QUrl::fromLocalFile(chosen->first())).toLocalFile();
    if (!QV::confirm(QStringLiteral("Use this working folder?"),
                     path + QStringLiteral("\n\nEnabled rules can move older files into Archive or process newly "
                                           "added files. Hidden files and subfolders are skipped."),
                     QStringLiteral("Use Folder")))
        return;
    Pref::set(OrganizerKeys::folder, path);
}
