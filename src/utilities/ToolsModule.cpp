#include "utilities/ToolsModule.h"

#include "app/Pref.h"
#include "platform/NotificationCenter.h"
#include "utilities/ToolsKeys.h"

namespace {

// The stored elements that read on their own and name a custom action, and whether that is all
// that is stored. Nothing stored is a whole, empty list.
CustomItem::Elements readStored()
{
    const QVariant stored = Pref::defaults().object(ToolsKeys::customItems);
    if (!stored.isValid())
        return {{}, true};
    if (stored.typeId() != QMetaType::QByteArray)
        return {};
    CustomItem::Elements read = CustomItem::elements(stored.toByteArray());
    if (std::erase_if(read.items, [](const CustomItem& item) { return !CustomItem::isCustomId(item.id); }) > 0)
        read.whole = false;
    return read;
}

} // namespace

ToolsModule::ToolsModule() : m_store(Pref::defaults(), ToolsKeys::customItems) {}

std::vector<Feature> ToolsModule::features() const
{
    std::vector<Feature> entries = catalogue();
    for (const CustomItem& item : items())
        entries.push_back(item.feature());
    return entries;
}

std::vector<CustomItem> ToolsModule::items() const
{
    auto list = CustomItem::decode(Pref::defaults().data(ToolsKeys::customItems));
    // An item under another id would take the place (or the filter) of a built-in tool.
    std::erase_if(list, [](const CustomItem& item) { return !CustomItem::isCustomId(item.id); });
    return list;
}

void ToolsModule::setItems(const std::vector<CustomItem>& list)
{
    store(list);
}

void ToolsModule::remove(const QString& id)
{
    std::vector<CustomItem> rest = readStored().items;
    std::erase_if(rest, [&](const CustomItem& item) { return item.id == id; });
    store(rest);
}

void ToolsModule::addItem(CustomItem item)
{
    const QString id = item.id;
    std::vector<CustomItem> list = readStored().items;
    list.push_back(std::move(item));
    store(list);
    if (m_pin)
        m_pin(id);
}

bool ToolsModule::keepsUnreadable() const
{
    return m_store.keepsUnreadable() || !readStored().whole;
}

void ToolsModule::store(const std::vector<CustomItem>& list)
{
    if (!readStored().whole)
        m_store.markUnreadable();
    m_store.write(CustomItem::encode(list));
    plat::NotificationCenter::local().post(Pref::notification, ToolsKeys::customItems);
}

bool ToolsModule::handle(plat::EventType, plat::Event&)
{
    return false;
}

std::vector<plat::EventType> ToolsModule::eventTypes() const
{
    return {};
}
