#pragma once

#include "app/Feature.h"

#include <QString>
#include <QStringList>

class Center;

// The list of applications kept in one text setting (entries separated by commas, normally bundle
// identifiers, though a typed application name reads the same way). Every write goes through
// `Center::change`, so it passes the permission gate and announces itself.
class ApplicationScope {
public:
    ApplicationScope(Center& center, Feature feature);

    const Feature& feature() const { return m_feature; }
    // The stored entries, in order.
    QStringList names() const;
    // Asks for application bundles and appends the identifiers not listed yet; a cancelled panel
    // writes nothing.
    void add();
    // Drops the entry at `position` when it still exists, and writes the rest.
    void remove(int position);

    // Split at every comma, each piece trimmed, empty pieces dropped.
    static QStringList parse(const QString& stored);
    static QString joined(const QStringList& names);
    // The installed application's name for an entry taken as a bundle identifier, else the entry.
    static QString displayName(const QString& entry);
    // `names` with each bundle's identifier appended, skipping what is no bundle, has no usable
    // identifier or is listed already (ignoring case).
    static QStringList appending(QStringList names, const QStringList& bundlePaths);

    static inline const QString prompt = QStringLiteral("Add apps");
    static inline const QString startFolder = QStringLiteral("/Applications");
    static inline const QString separator = QStringLiteral(", ");

private:
    void write(const QStringList& names);

    Center* m_center;
    Feature m_feature;
};
