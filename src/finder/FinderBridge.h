#pragma once

#include "platform/AXElement.h"
#include "platform/AppleScript.h"
#include "platform/Workspace.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

// The Finder module's one way to Finder: scripts sent to it as Apple Events, its selection and
// front folder, and the Accessibility reads of its windows that the behaviours make.
class FinderBridge {
public:
    static inline const QString finderBundle = QStringLiteral("com.apple.finder");

    // The running Finder, or none.
    std::optional<plat::RunningApp> finder() const;
    // Whether Finder is running and is the active application.
    bool inFront() const;
    // Runs the statements in a "tell" block to Finder; the result, or FileActionError with the message to show.
    plat::AppleScript::Result script(const QString& statements) const;
    // Finder's selection in its order, every item within the file access scope (else the whole
    // selection is refused). Throws FileActionError.
    QList<QUrl> selection() const;
    // The folder of the front Finder window, or the Desktop when none is open. Throws FileActionError.
    QUrl currentFolder() const;

    // An attribute of the wanted type (QString, plat::AXElement or a list of elements); none for
    // any error or another type. Never throws.
    template <typename T> static std::optional<T> axValue(const plat::AXElement& element, const QString& attribute);
    // Whether a browsing keystroke in Finder should be taken over (the focus is on a list of files,
    // in a standard window without a sheet).
    bool browsing(const plat::AXElement& application) const;
    // Whether the element is (inside) an item already selected in Finder's focused window.
    bool selectedItem(const plat::AXElement& element, const plat::AXElement& application) const;
    // Whether a point (top-left screen coordinates) lies in Finder's sidebar.
    bool sidebar(const QPointF& point) const;
    // The element at a point (top-left screen coordinates) in whichever application is there,
    // asked with the short time-out of every read made inside the event tap; none when nothing
    // is there or the application does not answer in time.
    std::optional<plat::AXElement> elementAt(const QPointF& point) const;
};

template <>
std::optional<QString> FinderBridge::axValue<QString>(const plat::AXElement& element, const QString& attribute);
template <>
std::optional<plat::AXElement> FinderBridge::axValue<plat::AXElement>(const plat::AXElement& element,
                                                                      const QString& attribute);
template <>
std::optional<std::vector<plat::AXElement>>
FinderBridge::axValue<std::vector<plat::AXElement>>(const plat::AXElement& element, const QString& attribute);
