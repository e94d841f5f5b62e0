#pragma once

#include "app/Group.h"
#include "shell/kit/Color.h"

namespace Groups {

// The group's display colour: one of six adaptive pairs shared out among the eighteen groups;
// built anew on every call.
Color::Adaptive color(Group group);

} // namespace Groups
