#pragma once

#include "platform/AXElement.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The steps every automation of other applications rests on: finding an application, reading
// elements, lists and texts, walking a subtree and performing an action by its name or
// description. Internal to the CaptureAX automations (and their tests). Nothing is cached: every
// automation looks its application up again and re-reads the tree. Reads never fail loudly: a
// failed read, an absent value and a value of another type all give the neutral result. Main
// thread only.
namespace CaptureAX {

using Elements = std::vector<plat::AXElement>;

// How long one call may wait for another application.
inline constexpr double messagingTimeout = 0.15;

// The application element of the first running application with the bundle id, waiting at most
// `messagingTimeout` per call; none when it does not run.
std::optional<plat::AXElement> app(const QString& bundleId);
// The attribute's value as a list of elements; empty otherwise. The elements wait for their
// application no longer than `of` does.
Elements children(const plat::AXElement& of, const QString& attribute);
// The attribute's value when it is an element, waiting no longer than `of` does; none otherwise.
std::optional<plat::AXElement> element(const plat::AXElement& of, const QString& attribute);
// The attribute's value when it is text; empty otherwise.
QString string(const plat::AXElement& of, const QString& attribute);
// Title, description and identifier, joined by one blank each and lower-cased: an element with
// only an identifier gives two blanks before it.
QString label(const plat::AXElement& of);
// The roots and their subtrees in document order (an element, its subtree, then its next
// sibling), at most `limit` elements and `depth` levels below a root. Only "AXChildren" is read,
// and at most `limit` children of each element are ever looked at.
Elements walk(const Elements& roots, int depth, int limit);
// Performs the first of the element's actions, in its order, whose name or description (lower-
// cased) equals a candidate, or names a custom action with it ("name:<candidate>" alone or
// followed by a blank), and that the application carries out. Candidates are lower case.
bool action(const plat::AXElement& of, const QStringList& candidates);

// The pause of a waiting automation: `then` runs on the main thread after `seconds`. Never
// cancelled; each automation carries its own state into `then`, so two can run side by side.
void pause(double seconds, std::function<void()> then);

} // namespace CaptureAX
