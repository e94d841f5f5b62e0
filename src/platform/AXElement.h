#pragma once

#include "platform/AX.h"

#include <QMetaType>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <optional>
#include <vector>

namespace plat {

// A handle on one accessibility element of another application (or the system-wide element).
// Calls answer an `AX` error code; typed reads answer none when the read fails or the value has
// another type, and give the code through `error` when asked. Two handles are equal when they
// name the same element, whatever their time-outs; an element read twice compares equal.
class AXElement {
public:
    AXElement() = default; // no element: every call fails with `AX::illegalArgument`

    bool isNull() const { return m_pid == 0 && !m_systemWide; }
    bool isSystemWide() const { return m_systemWide; }

    // How long calls through this handle wait for the application before they fail with
    // `AX::cannotComplete`. 0 goes back to the default; on the system-wide element this sets the
    // default of every handle without a time-out of its own. Negative: `AX::illegalArgument`.
    int setMessagingTimeout(double seconds);
    double messagingTimeout() const;

    // The process the element belongs to.
    int pid(qint64& pid) const;

    // Values: QString, bool, double, AXElement, QVariantList (of any of these), QPointF, QSizeF,
    // QRectF, QUrl. A supported attribute without a value answers `AX::noValue`.
    int copyAttribute(const QString& attribute, QVariant& value) const;
    int attributeNames(QStringList& names) const;
    int isSettable(const QString& attribute, bool& settable) const;
    int set(const QString& attribute, const QVariant& value) const;

    std::optional<QString> string(const QString& attribute, int* error = nullptr) const;
    std::optional<bool> boolean(const QString& attribute, int* error = nullptr) const;
    std::optional<double> number(const QString& attribute, int* error = nullptr) const;
    std::optional<AXElement> element(const QString& attribute, int* error = nullptr) const;
    // A list whose entries are all elements.
    std::optional<std::vector<AXElement>> elements(const QString& attribute, int* error = nullptr) const;
    std::optional<QVariantList> list(const QString& attribute, int* error = nullptr) const;
    std::optional<QPointF> point(const QString& attribute, int* error = nullptr) const;
    std::optional<QSizeF> size(const QString& attribute, int* error = nullptr) const;
    std::optional<QRectF> rect(const QString& attribute, int* error = nullptr) const;
    std::optional<QUrl> url(const QString& attribute, int* error = nullptr) const;

    int actionNames(QStringList& names) const;
    int actionDescription(const QString& action, QString& description) const;
    int perform(const QString& action) const;

    // The deepest element at a point in top-left screen coordinates, topmost first: within this
    // application, or within every application for the system-wide element. `AX::noValue` when
    // nothing is there.
    int elementAt(float x, float y, AXElement& found) const;

    bool operator==(const AXElement& other) const
    {
        return m_pid == other.m_pid && m_node == other.m_node && m_systemWide == other.m_systemWide;
    }

    // The simulated Mac's side: which process and which node of its tree (0: the application).
    qint64 simulatedPid() const { return m_pid; }
    quint64 simulatedNode() const { return m_node; }
    static AXElement simulated(qint64 pid, quint64 node);

private:
    friend AXElement AX::application(qint64);
    friend AXElement AX::systemWide();

    qint64 m_pid = 0;
    quint64 m_node = 0;
    bool m_systemWide = false;
    double m_timeout = 0; // 0: the default
};

} // namespace plat

Q_DECLARE_METATYPE(plat::AXElement)
