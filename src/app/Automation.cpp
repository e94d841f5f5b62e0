/*
 * Turns a tool's id into an AppleScript line and replaces the general pasteboard's contents with
 * it, ready to paste.
 */
#include "app/Automation.h"

#include "platform/Pasteboard.h"

namespace Automation {

void copy(const Feature& feature)
{
    auto& board = plat::Pasteboard::general();
    board.clearContents();
    board.setString(QStringLiteral("tell application \"Quorvantelis\" to perform tool \"") + feature.id +
                    QLatin1Char('"'));
}

} // namespace Automation
