#include "utilities/ToolsModule.h"

#include "app/Pref.h"
#include "utilities/ToolsKeys.h"

ToolsModule::ToolsModule() = default;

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
    const QByteArray data = CustomItem::encode(list);
    if (!data.isEmpty())
        Pref::set(ToolsKeys::customItems, data);
}

void ToolsModule::remove(const QString& id)
{
    // Works on the stored elements themselves: one that does not decode must not cost the others.
    const QVariant stored = Pref::defaults().object(ToolsKeys::customItems);
    if (stored.isValid() && stored.typeId() != QMetaType::QByteArray) {
        Pref::set(ToolsKeys::customItems, stored); // nothing to remove from, and nothing to lose
        return;
    }
    Pref::set(ToolsKeys::customItems, CustomItem::removing(stored.toByteArray(), id));
}

void ToolsModule::start() {}
void ToolsModule::stop() {}
void ToolsModule::run(const QString&) {}
void ToolsModule::changed(const QString&) {}

bool ToolsModule::handle(plat::EventType, plat::Event&)
{
    return false;
}

std::vector<plat::EventType> ToolsModule::eventTypes() const
{
    return {};
}
