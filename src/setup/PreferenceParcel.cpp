/*
 * Turns the portable part of the user's settings into JSON bytes and back, and decides what may
 * travel. Going out, collect reads the live settings and drops what the allow-lists or the text
 * and shortcut rules refuse, and encode writes the result. Coming in, decode limits the size,
 * parses, reads the members by type and runs checkStructure, which needs nothing but the record
 * itself. validate is a separate step, because it compares the record with a catalogue. Both
 * directions share portableIDs, allowedShortcuts, transferable and acceptable, so a rule changed
 * there changes export and import together.
 */
#include "setup/PreferenceParcel.h"

#include "app/Center.h"
#include "app/CenterKeys.h"
#include "app/DecodingError.h"
#include "app/FileActionError.h"
#include "app/Pref.h"
#include "app/StrictJson.h"
#include "audio/AudioKeys.h"
#include "capture/CaptureKeys.h"
#include "finder/FinderKeys.h"
#include "input/BindingCenter.h"
#include "input/InputKeys.h"
#include "input/PointerKeys.h"
#include "platform/KeyCodes.h"
#include "utilities/ToolsKeys.h"
#include "windows/WindowKeys.h"
#include "workflows/StudioKeys.h"
#include "workflows/StudioModule.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

// collect writes a flag for each key here, and checkStructure refuses a file with a flag key
// outside this list. A key absent from a file is fine: the import loops over the flags it finds
// and leaves the others alone. Removing a key from the list makes files that carry it invalid.
const QStringList PreferenceParcel::switches{
    StudioKeys::hideMedia, StudioKeys::hideWorkflows, StudioKeys::hideShelf,     StudioKeys::hideText,
    StudioKeys::hideApp,   CenterKeys::sessionIsland, CenterKeys::menuClassic,   WindowKeys::raise,
    PointerKeys::shift,    CaptureKeys::hideMail,     CaptureKeys::hideMessages, CaptureKeys::hideAirdrop,
};

// Unlike a switch, a choice is exported only when the catalogue has a feature with this id, and
// validate later compares its value with that feature's options.
const QStringList PreferenceParcel::choices{
    AudioKeys::indicator,    AudioKeys::limit,         CaptureKeys::format,
    FinderKeys::pasteFormat, PointerKeys::sensitivity, PointerKeys::method,
};

const QStringList PreferenceParcel::shortcuts{
    ToolsKeys::uiOpen,      ToolsKeys::uiMenu,   InputKeys::inspect,   AudioKeys::preview,     AudioKeys::devices,
    AudioKeys::mute,        ToolsKeys::awake,    CaptureKeys::text,    CaptureKeys::color,     CaptureKeys::translate,
    CaptureKeys::codes,     WindowKeys::fill,    WindowKeys::desktop,  WindowKeys::restoreApp, WindowKeys::restoreOne,
    WindowKeys::restoreAll, PointerKeys::center, StudioKeys::workflow, StudioKeys::jobs,       StudioKeys::shelf,
    StudioKeys::review,     StudioKeys::pixels,  StudioKeys::shot,     StudioKeys::profiles,   StudioKeys::clip,
    StudioKeys::audio,      StudioKeys::context, StudioKeys::actions,
};

const QStringList PreferenceParcel::appearances{QStringLiteral("System"), QStringLiteral("Light"),
                                                QStringLiteral("Dark")};

const QStringList PreferenceParcel::symbols{
    QStringLiteral("signature"),   QStringLiteral("bolt.fill"),
    QStringLiteral("bolt.circle"), QStringLiteral("bolt.horizontal.fill"),
    QStringLiteral("flame.fill"),  QStringLiteral("sparkles"),
    QStringLiteral("command"),
};

namespace {

[[noreturn]] void invalid()
{
    throw FileActionError(PreferenceParcel::invalidMessage);
}

// The control and format characters, line and paragraph breaks, path separators and the
// bidirectional embeddings, overrides and isolates.
bool forbidden(char32_t c)
{
    if (c == U'/' || c == U'\\' || c == U':')
        return true;
    if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return true;
    // U+2028 and U+2029 belong to the separator categories, so the category test below would let
    // them through.
    if ((c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029)
        return true;
    // A tab is caught here as a control character, and the zero-width joiner U+200D as a format
    // character, so a name with a joined emoji is refused.
    const auto category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

bool transferableText(const QString& text)
{
    // The limit counts UTF-8 bytes, not characters: 511 letters é take 1022 bytes and pass, 512
    // take 1024 and fail.
    if (text.toUtf8().size() > PreferenceParcel::maximumTextBytes)
        return false;
    const auto codePoints = text.toUcs4();
    return std::none_of(codePoints.begin(), codePoints.end(), [](uint c) { return forbidden(char32_t(c)); });
}

// Reads one shortcut and asks for both members by name before Chord::fromJson sees the value. A
// wrong shape ends in DecodingError; whether the chord may travel is left to acceptable in
// checkStructure.
Chord chordOf(const QJsonValue& value)
{
    if (!value.isObject())
        throw DecodingError::wrongFormat();
    const QJsonObject object = value.toObject();
    StrictJson::required(object, QStringLiteral("key"));
    StrictJson::required(object, QStringLiteral("modifiers"));
    const auto chord = Chord::fromJson(value);
    if (!chord)
        throw DecodingError::wrongFormat();
    return *chord;
}

QSet<QString> allowedShortcuts(const std::vector<Recipe>& workflows)
{
    QSet<QString> allowed(PreferenceParcel::shortcuts.begin(), PreferenceParcel::shortcuts.end());
    for (const Recipe& recipe : workflows)
        allowed.insert(recipe.toolId());
    return allowed;
}

} // namespace

QSet<QString> PreferenceParcel::portableIDs(const std::vector<Feature>& catalogue, const std::vector<Recipe>& workflows)
{
    using Case = Feature::Kind::Case;
    QSet<QString> ids;
    for (const Feature& entry : catalogue) {
        if (entry.kind.is(Case::choice) || entry.kind.is(Case::field))
            continue;
        // Workflow rows of the catalogue are dropped by prefix, and the loop below puts back the
        // tools of the carried workflows. Without this, a file could pin a workflow that it does
        // not contain.
        if (entry.id.startsWith(QLatin1String("custom.")) || entry.id.startsWith(StudioKeys::microphone) ||
            entry.id.startsWith(StudioKeys::recipePrefix))
            continue;
        ids.insert(entry.id);
    }
    for (const Recipe& recipe : workflows)
        ids.insert(recipe.toolId());
    return ids;
}

PreferenceParcel PreferenceParcel::collect(Center& center, Workflows workflows)
{
    auto& store = Pref::defaults();
    PreferenceParcel parcel;
    parcel.appearance = store.string(CenterKeys::appearance);
    parcel.symbol = store.string(CenterKeys::symbol);
    // The two id sets below are built from this list, so it has to be filled first. A workflow
    // left out here also takes its pins and shortcuts with it.
    if (workflows == Workflows::include)
        for (const Recipe& recipe : center.studio().workshop.recipes())
            if (transferable(recipe))
                parcel.workflows.push_back(recipe);

    const QSet<QString> portable = portableIDs(center.features(), parcel.workflows);
    const QSet<QString> allowed = allowedShortcuts(parcel.workflows);
    // The stored list may name a tool twice; a file may not, so the first place wins.
    QSet<QString> pinned;
    for (const QString& id : store.stringList(CenterKeys::pinned))
        if (portable.contains(id) && !pinned.contains(id)) {
            pinned.insert(id);
            parcel.pins.append(id);
        }
    // A shortcut that fails one of these tests is left out without notice here, whereas in a file
    // it makes the import fail.
    const auto& saved = center.bindings().saved();
    for (auto it = saved.constBegin(); it != saved.constEnd(); ++it)
        if (portable.contains(it.key()) && allowed.contains(it.key()) && acceptable(it.value()))
            parcel.bindings.insert(it.key(), it.value());
    for (const QString& key : switches)
        parcel.flags.insert(key, store.boolean(key));
    for (const QString& key : choices)
        if (center.feature(key))
            parcel.options.insert(key, store.string(key));
    return parcel;
}

QJsonObject PreferenceParcel::toJson() const
{
    QJsonObject keyed;
    for (auto it = bindings.constBegin(); it != bindings.constEnd(); ++it)
        keyed.insert(it.key(), it.value().toJson());
    QJsonObject flagValues;
    for (auto it = flags.constBegin(); it != flags.constEnd(); ++it)
        flagValues.insert(it.key(), it.value());
    QJsonObject optionValues;
    for (auto it = options.constBegin(); it != options.constEnd(); ++it)
        optionValues.insert(it.key(), it.value());
    QJsonArray recipes;
    for (const Recipe& recipe : workflows)
        recipes.append(recipe.toJson());
    return QJsonObject{
        {QStringLiteral("format"), format},
        {QStringLiteral("version"), version},
        {QStringLiteral("appearance"), appearance},
        {QStringLiteral("symbol"), symbol},
        {QStringLiteral("pins"), QJsonArray::fromStringList(pins)},
        {QStringLiteral("bindings"), keyed},
        {QStringLiteral("flags"), flagValues},
        {QStringLiteral("options"), optionValues},
        {QStringLiteral("workflows"), recipes},
    };
}

QByteArray PreferenceParcel::encode() const
{
    // A JSON object keeps its keys sorted, so the indented form is the sorted one.
    return QJsonDocument(toJson()).toJson(QJsonDocument::Indented);
}

// Reads by type and leaves the rules to checkStructure. Members not named here are not looked at,
// so an extra one causes no error.
PreferenceParcel PreferenceParcel::fromJson(const QJsonObject& object)
{
    PreferenceParcel parcel;
    parcel.format = StrictJson::stringAt(object, u"format");
    parcel.version = StrictJson::integerAt(object, u"version");
    parcel.appearance = StrictJson::stringAt(object, u"appearance");
    parcel.symbol = StrictJson::stringAt(object, u"symbol");
    for (const QJsonValue& pin : StrictJson::arrayAt(object, QStringLiteral("pins")))
        parcel.pins.append(StrictJson::string(pin));
    const QJsonObject keyed = StrictJson::objectAt(object, QStringLiteral("bindings"));
    for (auto it = keyed.constBegin(); it != keyed.constEnd(); ++it)
        parcel.bindings.insert(it.key(), chordOf(it.value()));
    const QJsonObject flagValues = StrictJson::objectAt(object, QStringLiteral("flags"));
    for (auto it = flagValues.constBegin(); it != flagValues.constEnd(); ++it) {
        // Only a real JSON boolean counts; the number 1 or the text "true" ends in an error
        // instead of being converted.
        if (!it.value().isBool())
            throw DecodingError::wrongFormat();
        parcel.flags.insert(it.key(), it.value().toBool());
    }
    const QJsonObject optionValues = StrictJson::objectAt(object, QStringLiteral("options"));
    for (auto it = optionValues.constBegin(); it != optionValues.constEnd(); ++it)
        parcel.options.insert(it.key(), StrictJson::string(it.value()));
    for (const QJsonValue& recipe : StrictJson::arrayAt(object, QStringLiteral("workflows")))
        parcel.workflows.push_back(Recipe::fromJson(recipe));
    return parcel;
}

PreferenceParcel PreferenceParcel::decode(const QByteArray& data)
{
    if (data.size() > maximumSize)
        throw FileActionError(tooLargeMessage);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw DecodingError::wrongFormat();
    PreferenceParcel parcel = fromJson(document.object());
    parcel.checkStructure();
    return parcel;
}

void PreferenceParcel::checkStructure() const
{
    // The version has to match exactly, so with a current version of 1 a file marked 2 is refused
    // just like one marked 0.
    if (format != formatName || version != currentVersion || !appearances.contains(appearance) ||
        !symbols.contains(symbol))
        invalid();
    // The set drops repeats, so differing sizes reveal a pin named twice: A, B, A gives a set of 2
    // against 3 pins.
    if (pins.size() > maximumPins || QSet<QString>(pins.begin(), pins.end()).size() != pins.size())
        invalid();
    if (workflows.size() > size_t(maximumWorkflows))
        invalid();
    QSet<QUuid> ids;
    for (const Recipe& recipe : workflows) {
        if (ids.contains(recipe.id))
            invalid();
        ids.insert(recipe.id);
    }
    if (!std::all_of(workflows.begin(), workflows.end(), transferable))
        invalid();
    if (bindings.size() > maximumBindings)
        invalid();
    // The map already keeps tool ids unique; this set does the same for the chords, so one chord
    // given to two tools is refused. PreferenceTransferPlan relies on this and does not compare
    // incoming chords with each other.
    QSet<Chord> chords;
    for (const Chord& chord : bindings) {
        if (!acceptable(chord) || chords.contains(chord))
            invalid();
        chords.insert(chord);
    }
    for (auto it = flags.constBegin(); it != flags.constEnd(); ++it)
        if (!switches.contains(it.key()))
            invalid();
    for (auto it = options.constBegin(); it != options.constEnd(); ++it)
        if (!choices.contains(it.key()))
            invalid();
}

// Answers what depends on the catalogue. A pin needs a portable id, a shortcut a portable id that
// is also allowed, and both failures give the same message. Flags are not looked at again.
void PreferenceParcel::validate(const std::vector<Feature>& catalogue) const
{
    const QSet<QString> ids = portableIDs(catalogue, workflows);
    const QSet<QString> allowed = allowedShortcuts(workflows);
    const bool available = std::all_of(pins.begin(), pins.end(), [&](const QString& id) { return ids.contains(id); }) &&
                           std::all_of(bindings.keyBegin(), bindings.keyEnd(),
                                       [&](const QString& id) { return ids.contains(id) && allowed.contains(id); });
    if (!available)
        throw FileActionError(unavailableMessage);
    for (auto it = options.constBegin(); it != options.constEnd(); ++it) {
        const auto entry = std::find_if(catalogue.begin(), catalogue.end(),
                                        [&](const Feature& candidate) { return candidate.id == it.key(); });
        // The end test comes first because the other two read through the iterator. A value that
        // the feature does not offer fails the last one.
        if (entry == catalogue.end() || !entry->kind.is(Feature::Kind::Case::choice) ||
            !entry->kind.options.contains(it.value()))
            throw FileActionError(unsupportedMessage);
    }
}

// Recipe::validate reports a problem by throwing, which becomes a plain false here. An exception
// of another type is not caught and reaches the caller.
bool PreferenceParcel::transferable(const Recipe& recipe)
{
    try {
        recipe.validate();
    } catch (const FileActionError&) {
        return false;
    }
    return transferableText(recipe.name) && transferableText(recipe.pattern) && transferableText(recipe.contains);
}

bool PreferenceParcel::acceptable(const Chord& chord)
{
    constexpr std::uint32_t allModifiers = Chord::command | Chord::shift | Chord::option | Chord::control;
    constexpr std::uint32_t holding = Chord::command | Chord::option | Chord::control;
    if (chord.key > 126 || (chord.modifiers & ~allModifiers))
        return false;
    // Shift alone is not enough: Shift+A goes on to the last test and fails there, while
    // Command+Shift+A is accepted here.
    if (chord.modifiers & holding)
        return true;
    const auto label = plat::KeyCodes::label(chord.key);
    // The label of the letter F starts with F too, so the label does not settle it and the key
    // code has to lie above 95 as well. A key without a label is refused.
    return label && label->startsWith(QLatin1Char('F')) && chord.key > 95;
}
