#include "platform/FontPreload.h"

#include <dlfcn.h>

namespace plat {

FontPreload::FontPreload()
{
    // Loaded here, not on the thread: the dynamic loader serves one caller at a time, and the
    // windowing libraries that follow would hold the thread back until they are in.
    void* library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    const auto init = library ? reinterpret_cast<int (*)()>(dlsym(library, "FcInit")) : nullptr;
    if (init)
        m_reading = std::thread([init] { init(); });
}

void FontPreload::wait()
{
    if (m_reading.joinable())
        m_reading.join();
}

} // namespace plat
