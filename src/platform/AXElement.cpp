/*
 * Gives typed access to the interface elements of applications, with the simulated accessibility
 * service of `Sim` answering every request. An element is a light handle: a process id, a node or
 * the system-wide mark, and a time-out. Attribute reads all go through copyAttribute, which fills
 * a QVariant; the typed getters then check what it holds. They return an empty optional when the
 * read fails or the type is wrong, and put the status code in `error` if the caller passed one.
 */
#include "platform/AXElement.h"

#include "platform/Sim.h"

#include <cmath>

namespace plat {

namespace {

SimAX& sim()
{
    return Sim::instance().ax();
}

// The type must match exactly, with no conversion: a number read as a string gives an empty result
// and AX::failure, not its digits. `error` may be null and is set to success as well.
template <typename T> std::optional<T> typed(const AXElement& element, const QString& attribute, int* error)
{
    QVariant value;
    int status = element.copyAttribute(attribute, value);
    std::optional<T> result;
    if (status == AX::success) {
        if (value.metaType() == QMetaType::fromType<T>())
            result = value.value<T>();
        else
            status = AX::failure; // another type than asked for
    }
    if (error)
        *error = status;
    return result;
}

} // namespace

// Only fills in the handle; nothing is asked of the service, so a process id that does not exist
// goes unnoticed here.
AXElement AX::application(qint64 pid)
{
    AXElement element;
    element.m_pid = pid;
    return element;
}

AXElement AX::systemWide()
{
    AXElement element;
    element.m_systemWide = true;
    return element;
}

AXElement AXElement::simulated(qint64 pid, quint64 node)
{
    AXElement element;
    element.m_pid = pid;
    element.m_node = node;
    return element;
}

// On the system-wide element this changes the default for every handle without a time-out of its
// own, and 0 restores AX::defaultTimeout. On another element it changes this handle alone, and 0
// returns it to the default. Negative and non-finite values are refused.
int AXElement::setMessagingTimeout(double seconds)
{
    if (isNull() || !std::isfinite(seconds) || seconds < 0)
        return AX::illegalArgument;
    if (m_systemWide)
        sim().setDefaultTimeout(seconds == 0 ? AX::defaultTimeout : seconds);
    else
        m_timeout = seconds;
    return AX::success;
}

double AXElement::messagingTimeout() const
{
    // The default is looked up at each call, so a later change of it reaches handles that have no
    // time-out of their own.
    return m_timeout > 0 ? m_timeout : sim().defaultTimeout();
}

int AXElement::pid(qint64& pid) const
{
    // Cleared first, so a failure does not leave an old id with the caller. The system-wide
    // element belongs to no single process.
    pid = 0;
    if (isNull() || m_systemWide)
        return AX::illegalArgument;
    pid = m_pid;
    return AX::success;
}

int AXElement::copyAttribute(const QString& attribute, QVariant& value) const
{
    return sim().copyAttribute(*this, attribute, value);
}

int AXElement::attributeNames(QStringList& names) const
{
    return sim().attributeNames(*this, names);
}

int AXElement::isSettable(const QString& attribute, bool& settable) const
{
    return sim().isSettable(*this, attribute, settable);
}

int AXElement::set(const QString& attribute, const QVariant& value) const
{
    return sim().set(*this, attribute, value);
}

std::optional<QString> AXElement::string(const QString& attribute, int* error) const
{
    return typed<QString>(*this, attribute, error);
}

std::optional<bool> AXElement::boolean(const QString& attribute, int* error) const
{
    return typed<bool>(*this, attribute, error);
}

std::optional<double> AXElement::number(const QString& attribute, int* error) const
{
    QVariant value;
    int status = copyAttribute(attribute, value);
    std::optional<double> result;
    if (status == AX::success) {
        const auto type = value.typeId();
        // Unlike typed(), this accepts several numeric types, since the same attribute may hold an
        // integer or a double. Text and booleans fail, though QVariant could convert them.
        // Integers beyond 2^53 may lose their last digits as doubles.
        if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong ||
            type == QMetaType::UInt || type == QMetaType::ULongLong)
            result = value.toDouble();
        else
            status = AX::failure;
    }
    if (error)
        *error = status;
    return result;
}

std::optional<AXElement> AXElement::element(const QString& attribute, int* error) const
{
    return typed<AXElement>(*this, attribute, error);
}

// All or nothing: one entry that is not an element discards the whole result with AX::failure. An
// empty list is a success and gives an empty vector, which is different from an empty optional.
std::optional<std::vector<AXElement>> AXElement::elements(const QString& attribute, int* error) const
{
    int status = AX::success;
    const auto values = list(attribute, &status);
    std::optional<std::vector<AXElement>> result;
    if (values) {
        result.emplace();
        for (const QVariant& value : *values) {
            if (value.metaType() != QMetaType::fromType<AXElement>()) {
                result.reset();
                status = AX::failure;
                break;
            }
            result->push_back(value.value<AXElement>());
        }
    }
    if (error)
        *error = status;
    return result;
}

std::optional<QVariantList> AXElement::list(const QString& attribute, int* error) const
{
    return typed<QVariantList>(*this, attribute, error);
}

std::optional<QPointF> AXElement::point(const QString& attribute, int* error) const
{
    return typed<QPointF>(*this, attribute, error);
}

std::optional<QSizeF> AXElement::size(const QString& attribute, int* error) const
{
    return typed<QSizeF>(*this, attribute, error);
}

std::optional<QRectF> AXElement::rect(const QString& attribute, int* error) const
{
    return typed<QRectF>(*this, attribute, error);
}

std::optional<QUrl> AXElement::url(const QString& attribute, int* error) const
{
    return typed<QUrl>(*this, attribute, error);
}

int AXElement::actionNames(QStringList& names) const
{
    return sim().actionNames(*this, names);
}

int AXElement::actionDescription(const QString& action, QString& description) const
{
    return sim().actionDescription(*this, action, description);
}

int AXElement::perform(const QString& action) const
{
    return sim().perform(*this, action);
}

int AXElement::elementAt(float x, float y, AXElement& found) const
{
    return sim().elementAt(*this, QPointF(x, y), found);
}

} // namespace plat
