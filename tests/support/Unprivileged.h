#pragma once

#include <QString>

#include <functional>

// Steps that must run as a user without privileges, where permissions matter: tests run as root,
// whom no file mode refuses.
namespace testsupport {

// Whether this process may become another user (it runs as root).
bool canBecomeNobody();

// Runs `step` in a forked child as the user and group 65534 without other groups, and gives what
// it returned (0 to 255); -1 when the child could not become that user or ended otherwise. Nothing
// the child changes in memory comes back.
int asNobody(const std::function<int()>& step);

// Lets every user enter the folders from the test's temporary folder down to `path` (0755).
void openToOthers(const QString& path);

} // namespace testsupport
