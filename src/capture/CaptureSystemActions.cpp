// The quick actions that reach into other applications: the Maps language, links to the selected
// Mail message or note, and Finder's AirDrop window.

#include "capture/CaptureError.h"
#include "capture/CaptureSystem.h"

#include "app/QV.h"
#include "platform/Dialogs.h"
#include "platform/KeyCodes.h"
#include "platform/Pasteboard.h"
#include "platform/PrefDomains.h"
#include "platform/Text.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"

#include <QLocale>

#include <algorithm>
#include <vector>

namespace CaptureSystem {

namespace {

// Puts the text on the general pasteboard as its only content.
void copy(const QString& text)
{
    plat::Pasteboard& pasteboard = plat::Pasteboard::general();
    // Clearing first drops the other formats of the previous content, which would otherwise remain
    // beside the new text.
    pasteboard.clearContents();
    pasteboard.setString(text);
}

// Percent-encodes all but letters, marks and digits of every script and ".@-_+".
QString encoded(const QString& text)
{
    QString out;
    // Goes by code points, not UTF-16 units, so a character outside the basic plane is classified
    // and encoded whole and not as two surrogates.
    for (const char32_t point : text.toUcs4()) {
        const QString character = QString::fromUcs4(&point, 1);
        const QChar::Category category = QChar::category(point);
        const bool kept = QChar::isLetterOrNumber(point) || category == QChar::Mark_NonSpacing ||
                          category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing ||
                          QStringLiteral(".@-_+").contains(character);
        if (kept) {
            out += character;
            continue;
        }
        // Each UTF-8 byte becomes a percent sign and two uppercase digits: "<" gives %3C and "€"
        // gives %E2%82%AC. The cast to quint8 keeps bytes above 127 from turning negative, and the
        // padding keeps a small byte such as 0x0A at two digits.
        for (const char byte : character.toUtf8())
            out += QLatin1Char('%') + QString::number(quint8(byte), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return out;
}

} // namespace

void mapsLanguage()
{
    // Plain language codes, named in the user's language; codes without a name are left out.
    std::vector<std::pair<QString, QString>> languages;
    const QString display = QLocale().name();
    for (const QString& code : plat::Text::localeIdentifiers()) {
        // Drops identifiers with a region or modifier: "pt_BR" goes, while "pt" and "zh-Hant"
        // stay.
        if (code.contains(QLatin1Char('@')) || code.contains(QLatin1Char('_')))
            continue;
        if (const QString name = plat::Text::languageName(code, display); !name.isEmpty())
            languages.emplace_back(name, code);
    }
    // Sorted before the options are built, because the chosen position is used to index this same
    // vector.
    std::stable_sort(languages.begin(), languages.end(),
                     [](const auto& a, const auto& b) { return plat::Text::finderCompare(a.first, b.first) < 0; });
    // This extra first entry shifts the languages by one: choice 3 is languages[2].
    QStringList options{QStringLiteral("System default")};
    for (const auto& [name, code] : languages)
        options.append(name);
    const auto chosen =
        choose(QStringLiteral("Maps language"),
               QStringLiteral("Reopen Maps to apply the language. Unsupported languages fall back to macOS."), options);
    if (!chosen)
        return;
    const QString domain = QStringLiteral("com.apple.Maps");
    const QString key = QStringLiteral("AppleLanguages");
    // The null value removes the app's own language list, so Maps follows the system again.
    if (*chosen == 0)
        set(domain, key, QVariant());
    else
        set(domain, key, QVariantList{languages[size_t(*chosen - 1)].second});
}

void mailLink()
{
    const QString noSelection = QStringLiteral("Select a message in Mail first.");
    QString id =
        script(QStringLiteral("tell application \"Mail\" to return message id of first item of (get selection)"));
    while (id.startsWith(QLatin1Char('<')) || id.startsWith(QLatin1Char('>')))
        id.remove(0, 1);
    while (id.endsWith(QLatin1Char('<')) || id.endsWith(QLatin1Char('>')))
        id.chop(1);
    // Covers an empty result only; when the script itself fails, script has already thrown with
    // its own message.
    if (id.isEmpty())
        throw CaptureError(noSelection);
    copy(QStringLiteral("message://") + encoded(QLatin1Char('<') + id + QLatin1Char('>')));
}

void noteLink()
{
    const QString id =
        script(QStringLiteral("tell application \"Notes\" to return id of first item of (get selection)"));
    // Also fails for an empty result, so no separate check for it is needed.
    const auto link = noteURL(id);
    if (!link)
        throw CaptureError(QStringLiteral("Select a note in the Notes list first."));
    copy(*link);
}

void airDrop()
{
    const QString finder = QStringLiteral("com.apple.finder");
    const auto running = plat::Workspace::shared().running(finder);
    if (!running)
        throw CaptureError(QStringLiteral("Finder is not running."));
    running->activate();
    // The wait lets Finder come forward. The name is captured by value because airDrop has
    // returned by the time this runs.
    plat::after(airDropDelay, nullptr, [finder] {
        // Checked again because the user may have switched applications meanwhile, and the
        // shortcut would then go to the wrong one. This runs outside the try block of run, so the
        // other case shows a message instead of throwing.
        const auto front = plat::Workspace::shared().frontmostApplication();
        if (front && front->bundleIdentifier() == finder)
            QV::key(plat::KeyCodes::Code::r, plat::EventFlag::shift | plat::EventFlag::command);
        else
            plat::Dialogs::showMessage(QStringLiteral("Activate Finder and use ⇧⌘R."), QString());
    });
}

} // namespace CaptureSystem
