#pragma once

#include <QString>
#include <QStringList>

namespace plat {

// Terminal on the simulated Mac: installed in /Applications, found by its bundle id, and opened
// with folders through the workspace, each of which gets a new window with a shell in it.
class SimTerminal {
public:
    static inline const QString bundleId = QStringLiteral("com.apple.Terminal");
    static inline const QString name = QStringLiteral("Terminal");

    // Installs Terminal (not running); returns where it lives on the Mac.
    QString install();
    // The folders of the windows opened so far, in order.
    const QStringList& windows() const { return m_windows; }

    void reset() { m_windows.clear(); }

    // Used by the simulated workspace when files are opened with Terminal: each folder gets a
    // window; anything else is refused with the error text, and nothing opens.
    QString open(const QStringList& paths);

private:
    QStringList m_windows;
};

} // namespace plat
