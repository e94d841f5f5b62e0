#pragma once

#include <thread>

namespace plat {

// Reads the system's font configuration (fontconfig's files and caches) on another thread from
// its construction, for a start that loads its windowing libraries meanwhile: the first text a
// window measures needs the configuration, and reading it takes about as long as that loading.
// `wait()`, or the destructor, returns once it is read; call it before anything else reads fonts.
// Nothing happens where the system has no font configuration library. Needs only the C library.
class FontPreload {
public:
    FontPreload();
    ~FontPreload() { wait(); }
    FontPreload(const FontPreload&) = delete;
    FontPreload& operator=(const FontPreload&) = delete;

    void wait();

private:
    std::thread m_reading;
};

} // namespace plat
