#pragma once

#include "app/Group.h"
#include "app/PermissionKey.h"
#include "shell/kit/Color.h"

#include <QString>

// How the permission screens draw and explain each permission: its symbol, its colour (that of a
// tool group), what it is used for, and the label of its state.
namespace PermissionPresentation {

QString icon(const PermissionKey& key);
// The group whose colour the permission is drawn in, and that colour.
Group colorGroup(const PermissionKey& key);
Color::Adaptive color(const PermissionKey& key);
// One sentence on what the permission is used for.
QString purpose(const PermissionKey& key);

// The title as a heading: an automation key's title is followed by " automation".
QString heading(const PermissionKey& key);
// The name of the key's list in Privacy & Security: "Screen & System Audio Recording" for
// Screen Recording, the title otherwise.
QString paneName(const PermissionKey& key);

// The status label of a state, and whether it is drawn as verified.
QString label(PermissionState state);
bool verified(PermissionState state);

} // namespace PermissionPresentation
