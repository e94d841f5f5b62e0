#pragma once

#include "platform/Sealer.h"

#include <QByteArray>

namespace plat {

// Tests only: the key a sealer holds, to show it is wiped and never reaches a file.
class SealerProbe {
public:
    // The key's bytes; empty while the sealer has none.
    static QByteArray key(const Sealer& sealer)
    {
        if (!sealer.m_hasKey)
            return {};
        return QByteArray(reinterpret_cast<const char*>(sealer.m_key.data()), Sealer::keySize);
    }
    // The memory the key lives in, whether a key is held or not.
    static QByteArray memory(const Sealer& sealer)
    {
        return QByteArray(reinterpret_cast<const char*>(sealer.m_key.data()), Sealer::keySize);
    }
};

} // namespace plat
