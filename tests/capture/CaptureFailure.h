#pragma once

#include "capture/CaptureError.h"

#include <QString>

#include <functional>

namespace capturetest {

// The message of the CaptureError the call throws; empty when it throws none.
inline QString failure(const std::function<void()>& call)
{
    try {
        call();
    } catch (const CaptureError& error) {
        return error.message();
    }
    return {};
}

} // namespace capturetest
