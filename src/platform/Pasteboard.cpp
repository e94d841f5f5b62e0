#include "platform/Pasteboard.h"

#include "platform/Sim.h"

namespace plat {

Pasteboard& Pasteboard::general()
{
    return Sim::instance().pasteboard();
}

qint64 Pasteboard::clearContents()
{
    m_items.clear();
    return ++m_changeCount;
}

bool Pasteboard::writeItems(const std::vector<Item>& items)
{
    if (m_writesFail)
        return false;
    m_items = items;
    ++m_changeCount;
    return true;
}

QStringList Pasteboard::types() const
{
    QStringList result;
    for (const Item& item : m_items)
        for (const QString& type : item.keys())
            if (!result.contains(type))
                result.append(type);
    return result;
}

QString Pasteboard::string() const
{
    if (m_items.empty() || !m_items.front().contains(textType))
        return {};
    return QString::fromUtf8(m_items.front().value(textType));
}

QByteArray Pasteboard::data(const QString& type) const
{
    return m_items.empty() ? QByteArray() : m_items.front().value(type);
}

void Pasteboard::copyFromAnotherApp(const QString& text)
{
    m_items = {Item{{textType, text.toUtf8()}}};
    ++m_changeCount;
}

} // namespace plat
