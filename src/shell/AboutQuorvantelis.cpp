/*
 * Supplies the wording, links and actions of an about page without touching any widget. The
 * overloads of versionLine and systemLine that take arguments do the formatting, and those without
 * arguments feed them from plat::Process. tips() builds a new list on each call because its first
 * entry depends on a stored setting, while guides() hands out one lasting list. Opening a guide
 * goes through guidePath, where an empty path means there is nothing to open.
 */
#include "shell/AboutQuorvantelis.h"

#include "app/Pages.h"
#include "app/Pref.h"
#include "audio/AudioKeys.h"
#include "platform/Process.h"
#include "platform/Workspace.h"

#include <QUrl>

namespace AboutQuorvantelis {

namespace {

const QString separator = QStringLiteral("  ·  ");

// Checks the stored type first because toString() would also convert a number, so an integer 27
// gives nullopt here instead of "27".
std::optional<QString> text(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

QString versionLine(const QVariant& version, const QVariant& build)
{
    const auto shortVersion = text(version);
    const auto buildNumber = text(build);
    // The separator appears only when both parts exist, so a version of 1.4 without a build reads
    // "Version 1.4" with nothing trailing.
    if (shortVersion && buildNumber)
        return QStringLiteral("Version ") + *shortVersion + separator + QStringLiteral("Build ") + *buildNumber;
    if (shortVersion)
        return QStringLiteral("Version ") + *shortVersion;
    if (buildNumber)
        return QStringLiteral("Build ") + *buildNumber;
    return QStringLiteral("Local development build");
}

QString versionLine()
{
    return versionLine(plat::Process::infoValue(QStringLiteral("CFBundleShortVersionString")),
                       plat::Process::infoValue(QStringLiteral("CFBundleVersion")));
}

QString systemLine(const QVersionNumber& system)
{
    QString line = QStringLiteral("macOS %1.%2").arg(system.majorVersion()).arg(system.minorVersion());
    // 15.3.1 keeps its third number, while 15.3.0 and a plain 15.3 both end up as "macOS 15.3",
    // since microVersion() is 0 for a missing segment too.
    if (system.microVersion() != 0)
        line += QStringLiteral(".%1").arg(system.microVersion());
    return line + separator + QStringLiteral("Apple silicon (arm64)");
}

QString systemLine()
{
    return systemLine(plat::Process::systemVersion());
}

std::vector<Tip> tips()
{
    // Read again on every call, so a caller that wants the current wording has to call tips()
    // again.
    const bool quiet = Pref::defaults().boolean(AudioKeys::preview);
    return {
        {QStringLiteral("speaker.slash.fill"), Color::tint(), QStringLiteral("Preview a video quietly"),
         quiet ? QStringLiteral("Mute Quick Look is on. Select a video in Finder and press Space.")
               : QStringLiteral("Turn on Mute Quick Look in Audio, then select a video in Finder and press Space."),
         QStringLiteral("Audio")},
        {QStringLiteral("cursorarrow.click.2"), Color::tint(), QStringLiteral("Work with a selection"),
         QStringLiteral("Right-click files or text, then choose Services → Quorvantelis Actions."),
         Pages::contextActions},
        {QStringLiteral("pin.fill"), Color::surface(0x66B5FF, 0x2777CC), QStringLiteral("Keep a tool in the menu bar"),
         QStringLiteral("Click the menu bar icon and choose Edit controls to add, remove or reorder pins."),
         Pages::pinned},
        {QStringLiteral("command"), Color::surface(0xC48CF6, 0x9350CE), QStringLiteral("Add a keyboard shortcut"),
         QStringLiteral("Choose a tool in Shortcuts, then press your shortcut to save it. Esc cancels recording."),
         Pages::shortcuts},
    };
}

// Has to accept each setting that tips() reads, because the view rewrites its details only for
// keys accepted here.
bool tipsFollow(const QString& key)
{
    return key == AudioKeys::preview;
}

const std::vector<Guide>& guides()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::vector<Guide> list{
        {QStringLiteral("Studio"), QStringLiteral("Studio and context actions"), QStringLiteral("cursorarrow.click.2")},
        {QStringLiteral("README"), QStringLiteral("Quorvantelis guide"), QStringLiteral("book.closed")},
        {QStringLiteral("Finder"), QStringLiteral("Finder & files"), QStringLiteral("folder")},
        {QStringLiteral("Windows"), QStringLiteral("Windows & Dock"), QStringLiteral("macwindow")},
        {QStringLiteral("Capture"), QStringLiteral("Capture & system controls"), QStringLiteral("viewfinder")},
    };
    return list;
}

QString guidePath(const Guide& guide)
{
    return plat::Process::resourcePath(guide.file, QStringLiteral("md"));
}

void openGuide(const Guide& guide)
{
    const QString path = guidePath(guide);
    if (path.isEmpty())
        return;
    auto& workspace = plat::Workspace::shared();
    // openURL reports failure by returning false, and only then is the file shown in Finder.
    if (!workspace.openURL(QUrl::fromLocalFile(path)))
        workspace.reveal({path});
}

void revealApplication()
{
    plat::Workspace::shared().reveal({plat::Process::executablePath()});
}

} // namespace AboutQuorvantelis
