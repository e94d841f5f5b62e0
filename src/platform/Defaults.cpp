#include "platform/Defaults.h"

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Plist.h"
#include "platform/Timer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <stdio.h>

namespace plat {

namespace {

const QString domainName = QStringLiteral("local.quorva.Quorvantelis");

std::unique_ptr<Defaults>& standardInstance()
{
    static std::unique_ptr<Defaults> instance;
    return instance;
}

// Moves `path` to an unused name beside it without ever replacing anything there.
QString moveAside(const QString& path)
{
    const QString stamp = Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString suffix = attempt == 0 ? QString() : QStringLiteral("-%1").arg(attempt);
        const QString target = QStringLiteral("%1.unreadable-%2%3").arg(path, stamp, suffix);
        const QByteArray from = QFile::encodeName(path);
        const QByteArray to = QFile::encodeName(target);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace

Defaults& Defaults::standard()
{
    auto& instance = standardInstance();
    if (!instance)
        instance =
            std::make_unique<Defaults>(Paths::preferences() + QLatin1Char('/') + domainName + QStringLiteral(".plist"));
    return *instance;
}

void Defaults::resetStandard()
{
    standardInstance().reset();
}

Defaults::Defaults(const QString& filePath, QObject* parent) : QObject(parent), m_filePath(filePath)
{
    load();
}

Defaults::~Defaults()
{
    // A safety net only; every write is already saved on the turn after it.
    if (m_dirty)
        synchronize();
}

void Defaults::load()
{
    QFile file(m_filePath);
    if (!file.exists())
        return;
    std::optional<QVariant> root;
    if (file.open(QIODevice::ReadOnly))
        root = Plist::fromData(file.readAll());
    file.close();
    if (root && root->typeId() == QMetaType::QVariantMap) {
        m_stored = root->toMap();
        return;
    }
    m_keptAside = moveAside(m_filePath);
    // If it could not be moved, it must not be overwritten either.
    m_readOnly = m_keptAside.isEmpty();
}

QVariant Defaults::object(const QString& key) const
{
    std::lock_guard lock(m_lock);
    auto it = m_stored.constFind(key);
    if (it != m_stored.constEnd())
        return it.value();
    return m_registered.value(key);
}

bool Defaults::isStored(const QString& key) const
{
    std::lock_guard lock(m_lock);
    return m_stored.contains(key);
}

QVariantMap Defaults::stored() const
{
    std::lock_guard lock(m_lock);
    return m_stored;
}

QVariant Defaults::registered(const QString& key) const
{
    std::lock_guard lock(m_lock);
    return m_registered.value(key);
}

bool Defaults::boolean(const QString& key) const
{
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (Plist::isNumber(v))
        return v.toDouble() != 0;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0 ||
               s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s.toLongLong() != 0;
    }
    return false;
}

qint64 Defaults::integer(const QString& key) const
{
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::Bool || Plist::isNumber(v))
        return v.toLongLong();
    if (v.typeId() == QMetaType::QString)
        return qint64(v.toString().trimmed().toDouble());
    return 0;
}

double Defaults::real(const QString& key) const
{
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::Bool || Plist::isNumber(v) || v.typeId() == QMetaType::QString)
        return v.toDouble();
    return 0;
}

QString Defaults::string(const QString& key) const
{
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (Plist::isNumber(v))
        return v.toString();
    return {};
}

QStringList Defaults::stringList(const QString& key) const
{
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    if (v.typeId() != QMetaType::QVariantList)
        return {};
    QStringList result;
    for (const QVariant& item : v.toList()) {
        if (item.typeId() != QMetaType::QString)
            return {};
        result.append(item.toString());
    }
    return result;
}

QByteArray Defaults::data(const QString& key) const
{
    const QVariant v = object(key);
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

QVariantList Defaults::array(const QString& key) const
{
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList)
        return v.toList();
    return {};
}

QVariantMap Defaults::dictionary(const QString& key) const
{
    const QVariant v = object(key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

bool Defaults::set(const QString& key, const QVariant& value)
{
    if (!Plist::isValid(value))
        return false;
    // Stored as read back from a file, so a list of strings reads the same before and after a restart.
    QVariant normal = value.typeId() == QMetaType::QStringList ? QVariant(value.toList()) : value;
    {
        std::lock_guard lock(m_lock);
        m_stored.insert(key, normal);
    }
    scheduleSave();
    return true;
}

void Defaults::remove(const QString& key)
{
    {
        std::lock_guard lock(m_lock);
        if (m_stored.remove(key) == 0)
            return;
    }
    scheduleSave();
}

void Defaults::registerDefaults(const QVariantMap& values)
{
    std::lock_guard lock(m_lock);
    for (auto it = values.begin(); it != values.end(); ++it)
        m_registered.insert(it.key(), it.value());
}

void Defaults::scheduleSave()
{
    m_dirty = true;
    if (m_saveScheduled)
        return;
    m_saveScheduled = true;
    post(this, [this] {
        m_saveScheduled = false;
        synchronize();
    });
}

bool Defaults::synchronize()
{
    if (!m_dirty)
        return true;
    if (m_readOnly) {
        Q_EMIT writeFailed(QStringLiteral("The settings file could not be read and is left untouched."));
        return false;
    }
    std::optional<QByteArray> bytes;
    {
        std::lock_guard lock(m_lock);
        bytes = Plist::toBinary(m_stored);
    }
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        Q_EMIT writeFailed(file.errorString());
        return false;
    }
    m_dirty = false;
    return true;
}

} // namespace plat
