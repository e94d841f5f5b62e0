#pragma once

// The relaunch helper or the application itself; a start that hands links to the running instance
// ends here too. Returns the exit status. `Launch::run` answers "perform tool" starts before this.
int runApplication(int argc, char** argv);
