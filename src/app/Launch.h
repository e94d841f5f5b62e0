#pragma once

// The process entry. A "perform tool" start hands its line to the running instance with Qt Core
// alone; every other start loads the application module beside the program and runs it, so that
// the one-line client never loads the windowing libraries. Returns the exit status.
namespace Launch {

int run(int argc, char** argv);

// The application module's entry point, with C linkage: `int quorvantelisApplication(int, char**)`.
inline constexpr char entryPoint[] = "quorvantelisApplication";

} // namespace Launch
