#include "utilities/ToolsModule.h"

#include "app/Pref.h"

ToolsModule::ToolsModule() = default;

namespace {
const QString itemsKey = QStringLiteral("custom.items");
}

std::vector<Feature> ToolsModule::features() const
{
    std::vector<Feature> entries = catalogue();
    for (const CustomItem& item : items())
        entries.push_back(item.feature());
    return entries;
}

std::vector<CustomItem> ToolsModule::items() const
{
    return CustomItem::decode(Pref::defaults().data(itemsKey));
}

void ToolsModule::setItems(const std::vector<CustomItem>& list)
{
    const QByteArray data = CustomItem::encode(list);
    if (!data.isEmpty())
        Pref::set(itemsKey, data);
}

void ToolsModule::remove(const QString& id)
{
    auto list = items();
    std::erase_if(list, [&](const CustomItem& item) { return item.id == id; });
    setItems(list);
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
