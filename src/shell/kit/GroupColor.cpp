/*
 * Picks a pair of colour values for a group, with several groups sharing a pair.
 */
#include "shell/kit/GroupColor.h"

namespace Groups {

Color::Adaptive color(Group group)
{
    // No default case, so a compiler that warns of unhandled enum values can point out a group
    // added later.
    switch (group) {
    case Group::audio:
    case Group::notifications:
        return Color::surface(0xFF8057, 0xDC4721);
    case Group::finder:
    case Group::files:
    case Group::apps:
    case Group::sharing:
        return Color::surface(0x66B5FF, 0x2777CC);
    case Group::windows:
    case Group::dock:
    case Group::screenshots:
        return Color::surface(0x49CCB0, 0x008672);
    case Group::keyboard:
    case Group::capture:
    case Group::utilities:
        return Color::surface(0xC48CF6, 0x9350CE);
    case Group::clipboard:
    case Group::toggles:
        return Color::surface(0xF5A84E, 0xBB6322);
    case Group::pointer:
    case Group::menuBar:
    case Group::apple:
    case Group::system:
        return Color::surface(0xA19DFD, 0x585BB9);
    }
    // Reached only by a value outside the cases above; it gets the same pair as the last of them.
    return Color::surface(0xA19DFD, 0x585BB9);
}

} // namespace Groups
