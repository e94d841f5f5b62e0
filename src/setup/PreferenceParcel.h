#pragma once

#include "app/Feature.h"
#include "input/Chord.h"
#include "workflows/Recipe.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class Center;

// The settings backup: the portable part of the user's settings in one plain-text JSON file
// (appearance, menu-bar symbol, pins, the shortcuts of a fixed list of tools, a few on/off and
// choice settings and, when asked for, the saved workflows). Only the keys and tool ids of the
// three allow-lists travel; permissions, locations, folder rules, clipboard data and custom items
// never do.
struct PreferenceParcel {
    QString format = formatName;
    qint64 version = currentVersion;
    QString appearance = QStringLiteral("System");
    QString symbol = QStringLiteral("signature");
    QStringList pins;
    QMap<QString, Chord> bindings;
    QMap<QString, bool> flags;
    QMap<QString, QString> options;
    std::vector<Recipe> workflows;

    bool operator==(const PreferenceParcel&) const = default;

    static inline const QString formatName = QStringLiteral("Quorvantelis.settings");
    static constexpr qint64 currentVersion = 1;
    static inline const QString fileName = QStringLiteral("Quorvantelis.quorvantelis");
    static constexpr qint64 maximumSize = 1048576;
    static constexpr int maximumPins = 512;
    static constexpr int maximumWorkflows = 256;
    static constexpr int maximumBindings = 256;
    static constexpr int maximumTextBytes = 1023;

    // The allow-lists: on/off settings, choice settings, and the tools whose shortcut may travel.
    static const QStringList switches;
    static const QStringList choices;
    static const QStringList shortcuts;
    // The values a file may hold for the appearance and the menu-bar symbol, in display order.
    static const QStringList appearances;
    static const QStringList symbols;

    static inline const QString tooLargeMessage = QStringLiteral("Choose a settings file under 1 MB.");
    static inline const QString invalidMessage =
        QStringLiteral("These settings contain unsupported or invalid entries.");
    static inline const QString unavailableMessage =
        QStringLiteral("This file includes an unavailable tool or shortcut. Update Quorvantelis and try again.");
    static inline const QString unsupportedMessage = QStringLiteral("This file includes an unsupported setting.");

    // The tool ids that may be pins or shortcuts in a file carrying these workflows: actions,
    // toggles and configs of the catalogue but custom items, the microphone and workflow tools,
    // plus the tools of the carried workflows.
    static QSet<QString> portableIDs(const std::vector<Feature>& catalogue, const std::vector<Recipe>& workflows);

    // Gathers the record from the live settings; what does not fit is left out. Never fails.
    enum class Workflows { exclude, include };
    static PreferenceParcel collect(Center& center, Workflows workflows);

    // The file's bytes: pretty-printed, keys sorted.
    QByteArray encode() const;
    QJsonObject toJson() const;
    // Reads and structurally checks a file. Throws FileActionError with one of the messages
    // above, or DecodingError when the bytes are no such record.
    static PreferenceParcel decode(const QByteArray& data);
    // Checks the record against a catalogue; throws FileActionError.
    void validate(const std::vector<Feature>& catalogue) const;

    // A workflow may travel: it is valid and its texts are short and free of control, newline,
    // path and bidirectional formatting characters.
    static bool transferable(const Recipe& recipe);
    // A shortcut may travel: a key code up to 126, only ⌘ ⇧ ⌥ ⌃, and ⌘, ⌥ or ⌃ or a function key.
    static bool acceptable(const Chord& chord);

private:
    static PreferenceParcel fromJson(const QJsonObject& object);
    void checkStructure() const;
};
