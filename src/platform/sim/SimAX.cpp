/*
 * Answers accessibility calls from trees of nodes, one tree per process, held together in one map.
 * The building methods change nodes directly, past the journal and the injected faults. A client
 * call goes through begin, which checks handle, trust, process and latency and yields the node; a
 * system-wide hit test makes its own checks. Either way the call ends in answer or record, which
 * journal status and blocked time. Node ids and stacking orders share one counter, so a newer or
 * raised node has the higher order.
 */
#include "platform/sim/SimAX.h"

#include "platform/Privacy.h"
#include "platform/Sim.h"

#include <algorithm>

namespace plat {

namespace {

// Reaching this many entries drops the older half, so a long run loses its earliest calls.
constexpr std::size_t journalLimit = 10000;

// Both attributes must hold exactly QPointF and QSizeF. An integer QPoint, or a position without a
// size, counts as no frame, and hit then treats the node as having no area of its own.
std::optional<QRectF> frameOf(const QVariantMap& attributes)
{
    const QVariant position = attributes.value(AX::Attribute::position);
    const QVariant size = attributes.value(AX::Attribute::size);
    if (position.typeId() != QMetaType::QPointF || size.typeId() != QMetaType::QSizeF)
        return std::nullopt;
    return QRectF(position.toPointF(), size.toSizeF());
}

// Half-open, as pixels are: a point on the right or bottom edge belongs to the next element.
bool contains(const QRectF& frame, const QPointF& point)
{
    // With a frame from x = 0 of width 100, x = 99.5 is inside and x = 100 is not. A frame of zero
    // width or height contains no point.
    return point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top() &&
           point.y() < frame.bottom();
}

} // namespace

// Building.

SimAX::NodeId SimAX::application(qint64 pid)
{
    // One node per pid: later calls get the same id back until the node is removed or the tree is
    // reset.
    if (const auto it = m_applications.constFind(pid); it != m_applications.cend())
        return *it;
    Node node{m_next++, pid, 0, {}, {}, {}, {}, {}};
    node.order = node.id;
    node.attributes.insert(AX::Attribute::role, AX::Role::application);
    // The title is taken once, when the node is made; a later change of the application's name
    // does not reach it. A pid the workspace does not list still gets a node, without a title.
    for (const auto& app : Sim::instance().workspace().apps())
        if (app.pid == pid)
            node.attributes.insert(AX::Attribute::title, app.name);
    m_applications.insert(pid, node.id);
    m_nodes.emplace(node.id, node);
    return node.id;
}

// The new node inherits the process of its parent and goes last among the children, which is the
// front. An unknown parent stops a debug build at the assertion and yields 0 otherwise.
SimAX::NodeId SimAX::add(NodeId parent, const QString& role, const QVariantMap& attributes)
{
    Node* above = find(parent);
    Q_ASSERT(above);
    if (!above)
        return 0;
    Node node{m_next++, above->pid, parent, {}, attributes, {}, {}, {}};
    node.order = node.id;
    // Inserted after the given attributes, so the role argument wins over a role among them.
    node.attributes.insert(AX::Attribute::role, role);
    above->children.push_back(node.id);
    m_nodes.emplace(node.id, node);
    ++m_revision;
    return node.id;
}

// Stores directly: neither the settable mark nor a writer is consulted, which lets a writer use it
// to store the value it settled on. The revision moves on even when the value is the same.
void SimAX::setAttribute(NodeId id, const QString& name, const QVariant& value)
{
    if (Node* node = find(id)) {
        node->attributes.insert(name, value);
        ++m_revision;
    }
}

void SimAX::removeAttribute(NodeId id, const QString& name)
{
    if (Node* node = find(id)) {
        node->attributes.remove(name);
        ++m_revision;
    }
}

// The mark is kept apart from the value, so it may be set before the attribute exists; set asks
// for both.
void SimAX::setSettable(NodeId id, const QString& name, bool settable)
{
    if (Node* node = find(id)) {
        if (settable)
            node->settable.insert(name);
        else
            node->settable.remove(name);
    }
}

// Entries are appended, not replaced. With two of the same name, perform and actionDescription use
// the later one, while actionNames lists both.
void SimAX::addAction(NodeId id, const QString& name, const QString& description, std::function<void()> effect)
{
    if (Node* node = find(id))
        node->actions.push_back({name, description, std::move(effect)});
}

// The failure is kept apart from the action itself: an action the node does not offer still
// answers actionUnsupported, whatever error is set here.
void SimAX::failAction(NodeId id, const QString& name, int error)
{
    Node* node = find(id);
    if (!node)
        return;
    if (error == AX::success)
        node->actionFailures.remove(name);
    else
        node->actionFailures.insert(name, error);
}

void SimAX::setLayer(NodeId id, int layer)
{
    if (Node* node = find(id)) {
        node->layer = layer;
        ++m_revision;
    }
}

void SimAX::raise(NodeId id)
{
    Node* node = find(id);
    if (!node)
        return;
    // The shared counter is above each order handed out so far. With nodes 5 and 6 and the counter
    // at 7, raising 5 gives it order 7, in front of 6, and the next node gets id 8.
    node->order = m_next++;
    ++m_revision;
    // Order decides among top-level nodes, but hit walks nested children by their place in this
    // list, so both have to change together.
    if (Node* parent = find(node->parent)) {
        std::erase(parent->children, id);
        parent->children.push_back(id);
    }
}

void SimAX::remove(NodeId id)
{
    Node* node = find(id);
    if (!node)
        return;
    if (Node* parent = find(node->parent))
        std::erase(parent->children, id);
    // Forgetting the pid lets application build a fresh node on the next use; otherwise it would
    // hand out an id that no longer exists.
    if (node->parent == 0)
        m_applications.remove(node->pid);
    // Collects the whole subtree level by level before erasing anything, since the child lists are
    // needed to find the descendants. The loop goes by index because the vector grows, and may
    // move, while it is walked.
    std::vector<NodeId> doomed{id};
    for (std::size_t i = 0; i < doomed.size(); ++i)
        if (const Node* n = find(doomed[i]))
            doomed.insert(doomed.end(), n->children.begin(), n->children.end());
    for (NodeId gone : doomed)
        m_nodes.erase(gone);
    ++m_revision;
}

// Hides the whole subtree from hit tests, because hit turns back at this node before looking at
// its children.
void SimAX::setOnScreen(NodeId id, bool onScreen)
{
    if (Node* node = find(id)) {
        node->onScreen = onScreen;
        ++m_revision;
    }
}

// An empty writer restores plain storing. Replacing the pointer leaves a write that is under way
// with the writer it started with.
void SimAX::setWriter(NodeId id, Writer writer)
{
    if (Node* node = find(id))
        node->writer = writer ? std::make_shared<const Writer>(std::move(writer)) : nullptr;
}

// Reading the tree.

bool SimAX::exists(NodeId id) const
{
    return find(id) != nullptr;
}

// Gives the stored value, without the computed AXParent, AXChildren and AXWindow and without
// injected failures. An unknown node and an attribute that is not stored both give an invalid
// variant.
QVariant SimAX::attribute(NodeId id, const QString& name) const
{
    const Node* node = find(id);
    return node ? node->attributes.value(name) : QVariant();
}

AXElement SimAX::element(NodeId id) const
{
    const Node* node = find(id);
    if (!node)
        return AXElement();
    // An application is named by its pid and node 0, not by its node id, so its handle still works
    // after the application node was removed and made anew.
    return AXElement::simulated(node->pid, node->parent == 0 ? 0 : id);
}

std::optional<SimAX::NodeId> SimAX::nodeOf(const AXElement& element) const
{
    if (element.isNull() || element.isSystemWide())
        return std::nullopt;
    // Looks the application up without creating its node, unlike begin, so asking leaves the tree
    // as it was.
    if (element.simulatedNode() == 0) {
        const auto it = m_applications.constFind(element.simulatedPid());
        return it == m_applications.cend() ? std::nullopt : std::optional<NodeId>(*it);
    }
    const Node* node = find(element.simulatedNode());
    if (!node || node->pid != element.simulatedPid())
        return std::nullopt;
    return node->id;
}

// Faults and the journal.

void SimAX::failReads(NodeId id, const QString& attribute, int error)
{
    Node* node = find(id);
    if (!node)
        return;
    // Success clears just the entry of this name. If the entry for every attribute is still set,
    // reads of this one go on failing with that error.
    if (error == AX::success)
        node->failures.remove(attribute);
    else
        node->failures.insert(attribute, error);
}

// Kept by pid, so it applies to each node of the process and outlives the removal of its tree.
// `unresponsive` exceeds any finite time-out.
void SimAX::setLatency(qint64 pid, double seconds)
{
    m_latency.insert(pid, seconds);
}

double SimAX::longestBlock() const
{
    double longest = 0;
    for (const Call& call : m_journal)
        longest = std::max(longest, call.blocked);
    return longest;
}

std::vector<SimAX::NodeId> SimAX::children(NodeId id) const
{
    const Node* node = find(id);
    return node ? node->children : std::vector<NodeId>{};
}

qint64 SimAX::owner(NodeId id) const
{
    const Node* node = find(id);
    return node ? node->pid : 0;
}

void SimAX::reset()
{
    // The revision carries on through the reset. Starting again from 0, it could climb back to a
    // number a view had already drawn, say 7, and the view would miss the change. Ids do restart
    // at 1, so ids from before the reset must not be used after it.
    const quint64 revision = m_revision;
    *this = SimAX();
    m_revision = revision + 1;
}

// Calls.

SimAX::Node* SimAX::find(NodeId id)
{
    // The map leaves its nodes in place when others are added or erased, so the pointer holds
    // until this very node is removed or the tree is reset.
    const auto it = m_nodes.find(id);
    return it == m_nodes.end() ? nullptr : &it->second;
}

const SimAX::Node* SimAX::find(NodeId id) const
{
    const auto it = m_nodes.find(id);
    return it == m_nodes.end() ? nullptr : &it->second;
}

// The workspace may still list a terminated application, so being listed is not enough.
bool SimAX::isRunning(qint64 pid) const
{
    const auto& apps = Sim::instance().workspace().apps();
    return std::any_of(apps.begin(), apps.end(), [&](const auto& app) { return app.pid == pid && !app.terminated; });
}

// A pid that is not listed counts as not hidden, which is why callers ask isRunning as well.
bool SimAX::isHidden(qint64 pid) const
{
    const auto& apps = Sim::instance().workspace().apps();
    return std::any_of(apps.begin(), apps.end(), [&](const auto& app) { return app.pid == pid && app.hidden; });
}

double SimAX::timeoutOf(const AXElement& element) const
{
    return element.messagingTimeout();
}

// Journals under the pid of the handle and returns the status, so a call can end in one return
// statement.
int SimAX::answer(Call::Kind kind, const AXElement& element, NodeId node, const QString& name, int status,
                  double blocked)
{
    return record({kind, element.simulatedPid(), node, name, status, blocked});
}

int SimAX::record(Call call)
{
    // At 10000 entries the oldest 5000 go and this call becomes entry 5001. Dropping half at once
    // keeps the costly shift to the front rare.
    if (m_journal.size() >= journalLimit)
        m_journal.erase(m_journal.begin(), m_journal.begin() + journalLimit / 2);
    m_journal.push_back(std::move(call));
    return m_journal.back().status;
}

// A failure is journaled here, a success is not: the caller then has to end in answer itself, or
// the call would be missing from the journal.
int SimAX::begin(Call::Kind kind, const AXElement& element, const QString& name, Node*& node)
{
    node = nullptr;
    if (element.isNull())
        return answer(kind, element, 0, name, AX::illegalArgument, 0);
    if (!Privacy::isTrusted())
        return answer(kind, element, 0, name, AX::apiDisabled, 0);
    if (element.isSystemWide())
        return answer(kind, element, 0, name,
                      kind == Call::Kind::perform ? AX::actionUnsupported : AX::attributeUnsupported, 0);
    const qint64 pid = element.simulatedPid();
    // Checked before application is called, so that a handle on a process that has gone does not
    // grow a new tree.
    if (!isRunning(pid))
        return answer(kind, element, element.simulatedNode(), name, AX::cannotComplete, 0);
    const NodeId id = element.simulatedNode() == 0 ? application(pid) : element.simulatedNode();
    Node* target = find(id);
    // Covers a node that was removed as well as a handle whose pid and node do not belong
    // together.
    if (!target || target->pid != pid)
        return answer(kind, element, id, name, AX::invalidElement, 0);
    const double latency = m_latency.value(pid, 0);
    const double limit = timeoutOf(element);
    // With a time-out of 1.5 s, a latency of 2 s fails and is journaled as blocked for 1.5 s. A
    // latency of exactly 1.5 s still gets its answer.
    if (latency > limit)
        return answer(kind, element, id, name, AX::cannotComplete, limit);
    node = target;
    return AX::success;
}

// Computes the attributes that follow from the tree. An empty result means the name is not
// computed for this node, and the caller turns to the stored attributes.
std::optional<QVariant> SimAX::derived(const Node& node, const QString& name) const
{
    if (name == AX::Attribute::parent && node.parent != 0)
        return QVariant::fromValue(element(node.parent));
    if (name == AX::Attribute::children) {
        QVariantList children;
        for (NodeId child : node.children)
            children.append(QVariant::fromValue(element(child)));
        return children;
    }
    // The search starts at the parent and stops short of the application node. A button in a sheet
    // of a window answers the sheet; a window directly below the application finds nothing here.
    if (name == AX::Attribute::window && !node.attributes.contains(name)) {
        // The nearest window or sheet above the element, as every element of a window answers.
        for (const Node* above = find(node.parent); above && above->parent != 0; above = find(above->parent)) {
            const QString role = above->attributes.value(AX::Attribute::role).toString();
            if (role == AX::Role::window || role == AX::Role::sheet)
                return QVariant::fromValue(element(above->id));
        }
    }
    return std::nullopt;
}

int SimAX::copyAttribute(const AXElement& element, const QString& name, QVariant& value)
{
    value = QVariant();
    Node* node = nullptr;
    if (const int status = begin(Call::Kind::read, element, name, node); status != AX::success)
        return status;
    const double blocked = m_latency.value(node->pid, 0);
    int status = AX::success;
    // The first match decides: a failure for this name, a failure for every name, a computed
    // value, then the stored one. An attribute that is absent is unsupported, while one stored as
    // null is supported and has no value. On each error `value` stays invalid.
    if (const auto failure = node->failures.constFind(name); failure != node->failures.cend())
        status = *failure;
    else if (const auto any = node->failures.constFind(QString()); any != node->failures.cend())
        status = *any;
    else if (const auto computed = derived(*node, name))
        value = *computed;
    else if (!node->attributes.contains(name))
        status = AX::attributeUnsupported;
    else if (const QVariant stored = node->attributes.value(name); stored.isNull())
        status = AX::noValue;
    else
        value = stored;
    return answer(Call::Kind::read, element, node->id, name, status, blocked);
}

int SimAX::attributeNames(const AXElement& element, QStringList& names)
{
    names.clear();
    Node* node = nullptr;
    if (const int status = begin(Call::Kind::names, element, {}, node); status != AX::success)
        return status;
    names = node->attributes.keys();
    // The parent and children come from the tree, not from the stored attributes, so they are
    // added by hand; an application node has no parent to name.
    if (node->parent != 0)
        names.append(AX::Attribute::parent);
    names.append(AX::Attribute::children);
    return answer(Call::Kind::names, element, node->id, {}, AX::success, m_latency.value(node->pid, 0));
}

int SimAX::isSettable(const AXElement& element, const QString& name, bool& settable)
{
    settable = false;
    Node* node = nullptr;
    if (const int status = begin(Call::Kind::settable, element, name, node); status != AX::success)
        return status;
    // A known attribute that cannot be written is a successful call answering false; an error is
    // kept for names the node does not have.
    const bool known = node->attributes.contains(name) || derived(*node, name);
    if (known)
        settable = node->settable.contains(name);
    return answer(Call::Kind::settable, element, node->id, name, known ? AX::success : AX::attributeUnsupported,
                  m_latency.value(node->pid, 0));
}

int SimAX::set(const AXElement& element, const QString& name, const QVariant& value)
{
    Node* node = nullptr;
    if (const int status = begin(Call::Kind::write, element, name, node); status != AX::success)
        return status;
    int status = AX::success;
    // A read-only attribute and an absent one get the same error, and this is decided before the
    // value is looked at.
    if (!node->attributes.contains(name) || !node->settable.contains(name))
        status = AX::attributeUnsupported;
    else if (!value.isValid())
        status = AX::illegalArgument;
    else if (node->writer) {
        // Id and latency are copied first because the writer may remove the node. Nothing is
        // stored here and the revision stays put: the writer has to call setAttribute for a later
        // read to see the new value. The write is journaled after the writer returns, since its
        // status comes from there, so calls the writer makes come earlier in the journal.
        const NodeId id = node->id;
        const double blocked = m_latency.value(node->pid, 0);
        const auto writer = node->writer; // may change the tree: `node` is not used after this
        return answer(Call::Kind::write, element, id, name, (*writer)(name, value), blocked);
    } else {
        node->attributes.insert(name, value);
        ++m_revision;
    }
    return answer(Call::Kind::write, element, node->id, name, status, m_latency.value(node->pid, 0));
}

int SimAX::actionNames(const AXElement& element, QStringList& names)
{
    names.clear();
    Node* node = nullptr;
    if (const int status = begin(Call::Kind::actions, element, {}, node); status != AX::success)
        return status;
    for (const ActionEntry& action : node->actions)
        names.append(action.name);
    return answer(Call::Kind::actions, element, node->id, {}, AX::success, m_latency.value(node->pid, 0));
}

int SimAX::actionDescription(const AXElement& element, const QString& action, QString& description)
{
    description.clear();
    Node* node = nullptr;
    if (const int status = begin(Call::Kind::describe, element, action, node); status != AX::success)
        return status;
    // The loop runs on after a match, so the last entry of that name counts, as in perform.
    int status = AX::actionUnsupported;
    for (const ActionEntry& entry : node->actions)
        if (entry.name == action) {
            description = entry.description;
            status = AX::success;
        }
    return answer(Call::Kind::describe, element, node->id, action, status, m_latency.value(node->pid, 0));
}

int SimAX::perform(const AXElement& element, const QString& action)
{
    Node* node = nullptr;
    if (const int status = begin(Call::Kind::perform, element, action, node); status != AX::success)
        return status;
    // A copy of the effect, because running it may remove the node that holds the original.
    std::function<void()> effect;
    int status = AX::actionUnsupported;
    for (const ActionEntry& entry : node->actions)
        if (entry.name == action) {
            effect = entry.effect;
            status = AX::success;
        }
    // An injected failure applies to an action the node offers, and it drops the effect too.
    if (const auto failure = node->actionFailures.constFind(action);
        status == AX::success && failure != node->actionFailures.cend()) {
        status = *failure;
        effect = nullptr;
    }
    const NodeId id = node->id;
    const double blocked = m_latency.value(node->pid, 0);
    // Journaled before the effect runs, so the calls an effect makes follow the one that caused
    // them.
    answer(Call::Kind::perform, element, id, action, status, blocked);
    if (effect)
        effect(); // may change the tree: `node` is not used after this
    return status;
}

// Sorts front to back, and each id must exist. A menu bar of layer 24 and order 3 comes before
// windows of layer 0 with orders 9 and 5, in that sequence. Orders come from one counter, so two
// nodes do not tie.
std::vector<SimAX::NodeId> SimAX::stacked(std::vector<NodeId> nodes) const
{
    std::sort(nodes.begin(), nodes.end(), [&](NodeId a, NodeId b) {
        const Node *na = find(a), *nb = find(b);
        return na->layer != nb->layer ? na->layer > nb->layer : na->order > nb->order;
    });
    return nodes;
}

std::vector<SimAX::NodeId> SimAX::screenStack() const
{
    std::vector<NodeId> tops;
    // The tree of a terminated application stays until it is removed, so its windows have to be
    // filtered out here.
    for (const auto& [pid, root] : m_applications.asKeyValueRange())
        if (isRunning(pid) && !isHidden(pid))
            for (NodeId top : find(root)->children)
                if (find(top)->onScreen)
                    tops.push_back(top);
    std::vector<NodeId> stack = stacked(tops);
    // Stacked gives the front first; drawing needs the back first.
    std::reverse(stack.begin(), stack.end());
    return stack;
}

// Finds the deepest node under the point, front child first. In a window of 400 by 300 at the
// origin with a button of 80 by 20 at (10, 10), the point (15, 15) gives the button, (200, 200)
// the window and (400, 10) nothing.
std::optional<SimAX::NodeId> SimAX::hit(NodeId id, const QPointF& point) const
{
    const Node* node = find(id);
    if (!node->onScreen)
        return std::nullopt;
    const auto frame = frameOf(node->attributes);
    if (frame && !contains(*frame, point))
        return std::nullopt; // children lie within their parent
    for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
        if (const auto found = hit(*child, point))
            return found;
    // A node without a frame passes the point on to its children but is not an answer itself.
    if (frame)
        return id;
    return std::nullopt;
}

int SimAX::elementAt(const AXElement& element, const QPointF& point, AXElement& found)
{
    found = AXElement();
    if (!element.isSystemWide()) {
        Node* node = nullptr;
        if (const int status = begin(Call::Kind::hitTest, element, {}, node); status != AX::success)
            return status;
        // Whichever element of the application is asked, the search covers all its top-level
        // nodes.
        const Node& app = *find(application(node->pid));
        const double blocked = m_latency.value(app.pid, 0);
        for (NodeId top : stacked(app.children))
            if (const auto hitNode = hit(top, point)) {
                found = this->element(*hitNode);
                return answer(Call::Kind::hitTest, element, *hitNode, {}, AX::success, blocked);
            }
        return answer(Call::Kind::hitTest, element, 0, {}, AX::noValue, blocked);
    }
    if (!Privacy::isTrusted())
        return answer(Call::Kind::hitTest, element, 0, {}, AX::apiDisabled, 0);
    // The top-level nodes of the applications are pooled before sorting, so that layers compare
    // across processes: one application's menu bar lies in front of another's windows.
    std::vector<NodeId> tops;
    for (const auto& [pid, root] : m_applications.asKeyValueRange())
        if (isRunning(pid) && !isHidden(pid))
            tops.insert(tops.end(), find(root)->children.begin(), find(root)->children.end());
    for (NodeId top : stacked(tops))
        if (const auto hitNode = hit(top, point)) {
            // The application under the point answers, within the system-wide time-out.
            const qint64 pid = find(*hitNode)->pid;
            // Only the application that is hit can delay the answer; a slow one elsewhere on the
            // screen costs nothing.
            const double latency = m_latency.value(pid, 0);
            const double limit = timeoutOf(element);
            // Recorded directly, because the system-wide handle does not name the application that
            // was waited for. `found` stays null on this time-out.
            if (latency > limit)
                return record({Call::Kind::hitTest, pid, *hitNode, {}, AX::cannotComplete, limit});
            found = this->element(*hitNode);
            return record({Call::Kind::hitTest, pid, *hitNode, {}, AX::success, latency});
        }
    return answer(Call::Kind::hitTest, element, 0, {}, AX::noValue, 0);
}

} // namespace plat
