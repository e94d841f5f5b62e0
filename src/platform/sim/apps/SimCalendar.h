#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace plat {

// Calendar ("com.apple.iCal") on the simulated Mac: installed in /Applications and opened with
// calendar files through the workspace (it launches, comes to the front and imports them). It keeps
// what each file held when it was opened, since a file handed to it may be gone by the time a test
// looks.
class SimCalendar {
public:
    static inline const QString bundleId = QStringLiteral("com.apple.iCal");
    static inline const QString name = QStringLiteral("Calendar");

    // Installs Calendar (not running); returns where it lives on the Mac.
    QString install();

    struct Imported {
        QString path;
        QByteArray contents; // empty when it could not be read
    };
    // The files opened with Calendar, in order.
    const std::vector<Imported>& imported() const { return m_imported; }
    // Opening fails with this error text (empty: opens again).
    void setOpenFails(const QString& error) { m_error = error; }

    void reset() { *this = SimCalendar(); }

    // Used by the simulated workspace when files are opened with Calendar.
    QString open(const QStringList& paths);

private:
    std::vector<Imported> m_imported;
    QString m_error;
};

} // namespace plat
