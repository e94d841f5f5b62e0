#pragma once

#include "platform/AXElement.h"

#include <QHash>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace plat {

// The simulated accessibility of every application: one tree of nodes per running application,
// built by tests and scene builders, under an application node that answers for the process.
// Nodes carry stored attributes (some settable), actions with effects, and a frame (AXPosition +
// AXSize, top-left) that hit tests look at; AXParent and AXChildren follow the tree, and AXWindow
// names the nearest window or sheet above (unless stored). Tests inject read failures and per-application latency: a
// call whose application takes longer than the handle's messaging time-out fails with `AX::cannotComplete` at once and
// is journaled as blocked for the time-out, so nothing ever waits. Every call is journaled. Main thread only.
class SimAX {
public:
    using NodeId = quint64;

    // An application that never answers.
    static constexpr double unresponsive = std::numeric_limits<double>::infinity();

    // Top-level elements are stacked by layer (higher in front), then newest in front; children
    // likewise newest in front.
    enum Layer : int { windowLayer = 0, floatingLayer = 3, dockLayer = 20, menuBarLayer = 24, statusLayer = 25 };

    struct Call {
        enum class Kind { read, names, settable, write, actions, describe, perform, hitTest };
        Kind kind;
        qint64 pid;
        NodeId node;  // 0: the application (or nothing hit)
        QString name; // attribute or action
        int status;
        // How long the program waited for the application.
        double blocked;
    };

    // Building. The application node of a running application is made on first use, with its
    // role and its name as title; `add` hangs a node below any node.
    NodeId application(qint64 pid);
    NodeId add(NodeId parent, const QString& role, const QVariantMap& attributes = {});
    void setAttribute(NodeId node, const QString& name, const QVariant& value); // null: supported, no value
    void removeAttribute(NodeId node, const QString& name);
    void setSettable(NodeId node, const QString& name, bool settable = true);
    void addAction(NodeId node, const QString& name, const QString& description, std::function<void()> effect = {});
    // Performing the action answers `error` without its effect (`AX::success` clears it).
    void failAction(NodeId node, const QString& name, int error);
    void setLayer(NodeId node, int layer);
    // The node comes in front of its siblings (and of the other top-level nodes of its layer).
    void raise(NodeId node);
    // Removes the node and everything below it: handles on them become invalid.
    void remove(NodeId node);

    // An element off screen (a minimized window) keeps its attributes but no hit test finds it.
    void setOnScreen(NodeId node, bool onScreen);
    // Writes of settable attributes of the node go to `writer` instead of being stored: it applies
    // what the application would (clamping, side effects) and answers the call's status.
    using Writer = std::function<int(const QString& name, const QVariant& value)>;
    void setWriter(NodeId node, Writer writer);

    // Reading the tree (what the program wrote, what a handle names).
    bool exists(NodeId node) const;
    // The top-level nodes on screen of the running applications that are not hidden, back to
    // front as the window server stacks them.
    std::vector<NodeId> screenStack() const;
    QVariant attribute(NodeId node, const QString& name) const;
    // The node's children, back to front; none for an unknown node.
    std::vector<NodeId> children(NodeId node) const;
    // The process whose tree holds the node; 0 for an unknown node.
    qint64 owner(NodeId node) const;
    AXElement element(NodeId node) const;
    std::optional<NodeId> nodeOf(const AXElement& element) const;

    // Faults: every read of the attribute (empty: of any attribute) of the node answers `error`
    // (`AX::success` clears it); the application takes this long to answer each call.
    void failReads(NodeId node, const QString& attribute, int error);
    void setLatency(qint64 pid, double seconds);

    // Moves on whenever the tree changes in a way a look at the screen could see (nodes, attributes,
    // stacking); a view of the simulated screen compares it instead of redrawing on a guess.
    quint64 revision() const { return m_revision; }

    const std::vector<Call>& journal() const { return m_journal; }
    void clearJournal() { m_journal.clear(); }
    // The longest single wait in the journal.
    double longestBlock() const;

    void reset();

    // Used by the platform layer.
    double defaultTimeout() const { return m_defaultTimeout; }
    void setDefaultTimeout(double seconds) { m_defaultTimeout = seconds; }
    int copyAttribute(const AXElement& element, const QString& name, QVariant& value);
    int attributeNames(const AXElement& element, QStringList& names);
    int isSettable(const AXElement& element, const QString& name, bool& settable);
    int set(const AXElement& element, const QString& name, const QVariant& value);
    int actionNames(const AXElement& element, QStringList& names);
    int actionDescription(const AXElement& element, const QString& action, QString& description);
    int perform(const AXElement& element, const QString& action);
    int elementAt(const AXElement& element, const QPointF& point, AXElement& found);

private:
    struct ActionEntry {
        QString name;
        QString description;
        std::function<void()> effect;
    };
    struct Node {
        NodeId id;
        qint64 pid;
        NodeId parent; // 0 for an application node
        std::vector<NodeId> children;
        QVariantMap attributes;
        QSet<QString> settable;
        std::vector<ActionEntry> actions;
        QHash<QString, int> failures; // "" stands for every attribute
        QHash<QString, int> actionFailures = {};
        // Shared, so that a write keeps it alive through a change of the tree without copying it.
        std::shared_ptr<const Writer> writer = {};
        bool onScreen = true;
        int layer = windowLayer;
        quint64 order = 0; // stacking among siblings: higher in front
    };

    Node* find(NodeId id);
    const Node* find(NodeId id) const;
    bool isRunning(qint64 pid) const;
    // A hidden application's windows are off screen for hit tests.
    bool isHidden(qint64 pid) const;
    // The node a call addresses and whether the application answers in time; journals the call.
    // Answers the error that ends the call, or success with `node` set.
    int begin(Call::Kind kind, const AXElement& element, const QString& name, Node*& node);
    int answer(Call::Kind kind, const AXElement& element, NodeId node, const QString& name, int status, double blocked);
    int record(Call call);
    double timeoutOf(const AXElement& element) const;
    std::optional<QVariant> derived(const Node& node, const QString& name) const;
    std::optional<NodeId> hit(NodeId id, const QPointF& point) const;
    std::vector<NodeId> stacked(std::vector<NodeId> nodes) const;

    std::map<NodeId, Node> m_nodes;
    QHash<qint64, NodeId> m_applications;
    QHash<qint64, double> m_latency;
    NodeId m_next = 1;
    double m_defaultTimeout = AX::defaultTimeout;
    std::vector<Call> m_journal;
    quint64 m_revision = 0;
};

} // namespace plat
