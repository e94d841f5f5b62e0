#pragma once

// The process entry: the relaunch helper, the client that hands a request to the running
// instance, or the application itself. Returns the exit status.
int runApplication(int argc, char** argv);
