#pragma once

// Internal to the file layer: reading a file through a memory mapping without dying when the file
// shrinks meanwhile.

namespace plat::files {

// Runs `work(context)`, which reads the mapped bytes [`begin`, `end`) of a file. Touching a page
// that the file no longer reaches (it was truncated under the mapping) raises SIGBUS; that is
// caught here, `work` is abandoned where it stood and the answer is false. Any other SIGBUS goes to
// the handler that was there before. `work` must hold nothing that needs undoing when it is cut
// short (no lock, no allocation of its own). Any thread may call it.
bool readMapped(const char* begin, const char* end, void (*work)(void*), void* context);

} // namespace plat::files
