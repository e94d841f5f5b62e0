/*
 * Turns custom actions into catalogue rows, decides for which front application they are listed,
 * and converts them to and from JSON. An item with a bundle is an application and one without is a
 * shortcut, and both the row and the stored form follow that distinction. Reading goes through one
 * per-element check, on which the tolerant and the all-or-nothing readers both rest.
 */
#include "utilities/CustomItem.h"

#include "platform/Uuid.h"
#include "utilities/ToolsKeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

Feature CustomItem::feature() const
{
    Feature row;
    row.id = id;
    row.title = name;
    row.kind = Feature::Kind::action();
    row.access = false;
    row.section = QStringLiteral("My actions");
    if (bundle) {
        row.group = Group::apps;
        row.detail = QStringLiteral("Open or hide • ") + *bundle;
        row.icon = QStringLiteral("app.fill");
    } else {
        row.group = Group::utilities;
        row.detail = QStringLiteral("Run in Shortcuts");
        if (!filter.isEmpty())
            row.detail += QStringLiteral(" • ") + filter;
        row.icon = QStringLiteral("square.stack.3d.up.fill");
    }
    return row;
}

bool CustomItem::showsPin(const std::vector<CustomItem>& items, const QString& id, const QString& applicationName)
{
    // An id that matches no item belongs to another tool, or to an action since removed, and shows
    // everywhere.
    const auto item = std::find_if(items.begin(), items.end(), [&](const CustomItem& c) { return c.id == id; });
    return item == items.end() || item->shows(applicationName);
}

bool CustomItem::shows(const QString& applicationName) const
{
    if (filter.isEmpty())
        return true;
    // With the filter "Safari, Mail" the pieces are "Safari" and " Mail"; the blank is trimmed, so
    // "mail" matches the second. Blanks inside a name are kept, and the whole name must match, not
    // a part of it.
    for (const QString& raw : filter.split(QLatin1Char(','))) {
        QString piece = raw;
        while (!piece.isEmpty() && (piece.front() == QLatin1Char(' ') || piece.front() == QLatin1Char('\t')))
            piece.remove(0, 1);
        while (!piece.isEmpty() && (piece.back() == QLatin1Char(' ') || piece.back() == QLatin1Char('\t')))
            piece.chop(1);
        if (!piece.isEmpty() && piece.compare(applicationName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool CustomItem::isCustomId(const QString& id)
{
    // The bare prefix is refused, since it would leave an id with nothing to tell it apart.
    return id.startsWith(ToolsKeys::customPrefix) && id.size() > ToolsKeys::customPrefix.size();
}

QString CustomItem::newId()
{
    return ToolsKeys::customPrefix + plat::uuidString();
}

namespace {

std::optional<CustomItem> element(const QJsonValue& value)
{
    // A value that is no object gives an empty one here, so the lookups are harmless and the test
    // can follow them.
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    const QJsonValue filter = object.value(QStringLiteral("filter"));
    const QJsonValue bundle = object.value(QStringLiteral("bundle"));
    if (!value.isObject() || !id.isString() || !name.isString() || !filter.isString())
        return std::nullopt;
    // Absent and null both mean a shortcut; a bundle of another type rejects the element instead
    // of quietly turning it into a shortcut.
    if (!bundle.isUndefined() && !bundle.isNull() && !bundle.isString())
        return std::nullopt;
    CustomItem item{id.toString(), name.toString(), std::nullopt, filter.toString()};
    if (bundle.isString())
        item.bundle = bundle.toString();
    return item;
}

} // namespace

CustomItem::Elements CustomItem::elements(const QByteArray& json)
{
    // Bytes that do not parse give a null document, which is no array, so the result is empty with
    // `whole` false. The text "[]" is also empty, but whole.
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isArray())
        return {};
    Elements read{{}, true};
    for (const QJsonValue& value : document.array()) {
        if (auto item = element(value))
            read.items.push_back(std::move(*item));
        else
            read.whole = false;
    }
    return read;
}

std::vector<CustomItem> CustomItem::decode(const QByteArray& json)
{
    // Callers cannot tell an unreadable list from an empty one here; `elements` keeps that
    // difference.
    Elements read = elements(json);
    return read.whole ? std::move(read.items) : std::vector<CustomItem>();
}

QByteArray CustomItem::encode(const std::vector<CustomItem>& items)
{
    QJsonArray array;
    for (const CustomItem& item : items) {
        QJsonObject object{{"id", item.id}, {"name", item.name}, {"filter", item.filter}};
        if (item.bundle)
            object.insert(QStringLiteral("bundle"), *item.bundle);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}
