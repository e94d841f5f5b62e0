#include "platform/Defaults.h"

#include "platform/Files.h"
#include "platform/FilesStep.h"
#include "platform/Paths.h"
#include "platform/Plist.h"
#include "platform/PlistBinary.h"
#include "platform/Timer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

const QString domainName = QStringLiteral("local.quorva.Quorvantelis");

// Settings may name the user's apps, folders and habits: only the user reads them.
constexpr mode_t fileMode = 0600;

std::unique_ptr<Defaults>& standardInstance()
{
    static std::unique_ptr<Defaults> instance;
    return instance;
}

} // namespace

Defaults& Defaults::standard()
{
    auto& instance = standardInstance();
    if (!instance) {
        instance =
            std::make_unique<Defaults>(Paths::preferences() + QLatin1Char('/') + domainName + QStringLiteral(".plist"));
        // A write made just before quitting (the records of a relaunch) is saved while the
        // application still exists, not left to the exit, where a date no longer converts.
        if (auto* app = QCoreApplication::instance())
            connect(app, &QCoreApplication::aboutToQuit, instance.get(), &Defaults::synchronize);
    }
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
    const Files::ReadResult file = Files::readRegular(m_filePath, maxFileSize);
    if (file.status == Files::ReadStatus::missing)
        return;
    if (file.status == Files::ReadStatus::ok) {
        const auto root = Plist::fromData(file.bytes);
        if (root && root->typeId() == QMetaType::QVariantMap) {
            m_stored = root->toMap();
            for (auto it = m_stored.cbegin(); it != m_stored.cend(); ++it) {
                PlistBinary::Footprint pair = PlistBinary::footprint(it.key());
                pair += PlistBinary::footprint(it.value());
                m_footprints.insert(it.key(), pair);
                m_contents += pair;
            }
            return;
        }
    }
    // Unreadable, or no regular file at all: kept aside for the user, and the domain starts empty.
    m_keptAside = Files::keepAside(m_filePath);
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
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    double number = 0;
    if (Plist::isNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float) {
        if (v.typeId() == QMetaType::ULongLong && v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return 0;
        return v.toLongLong();
    }
    if (Plist::isNumber(v))
        number = v.toDouble();
    else if (v.typeId() == QMetaType::QString)
        number = v.toString().trimmed().toDouble();
    // A number no integer holds counts as absent.
    if (!std::isfinite(number) || number >= 9223372036854775808.0 || number < -9223372036854775808.0)
        return 0;
    return qint64(number);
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
    PlistBinary::Footprint pair = PlistBinary::footprint(key);
    pair += PlistBinary::footprint(normal);
    bool changed = true;
    {
        std::unique_lock lock(m_lock);
        // The reader refuses a larger file and would set the whole domain aside with it.
        if (fileSizeWith(key, pair) > quint64(maxFileSize)) {
            lock.unlock();
            Q_EMIT refused(key, QStringLiteral("The setting “%1” was not stored: the settings file would grow past "
                                               "%2 MB, more than Quorvantelis reads back.")
                                    .arg(key)
                                    .arg(maxFileSize / (1024 * 1024)));
            return false;
        }
        m_contents -= m_footprints.value(key);
        m_contents += pair;
        m_footprints.insert(key, pair);
        auto it = m_stored.find(key);
        if (it == m_stored.end()) {
            m_stored.insert(key, normal);
        } else {
            // A value the file already holds is not saved again (the window frame at every quit).
            changed = !Plist::same(*it, normal);
            *it = normal;
        }
    }
    if (changed)
        scheduleSave();
    return true;
}

void Defaults::remove(const QString& key)
{
    {
        std::lock_guard lock(m_lock);
        if (m_stored.remove(key) == 0)
            return;
        m_contents -= m_footprints.take(key);
    }
    scheduleSave();
}

quint64 Defaults::fileSizeWith(const QString& key, const PlistBinary::Footprint& pair) const
{
    PlistBinary::Footprint contents = m_contents;
    contents -= m_footprints.value(key);
    contents += pair;
    const qsizetype pairs = m_stored.size() + (m_stored.contains(key) ? 0 : 1);
    PlistBinary::Footprint root = PlistBinary::containerFootprint(quint64(pairs));
    root += contents;
    return PlistBinary::fileSize(root);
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
        fail(QStringLiteral("The settings file could not be read and is left untouched."));
        return false;
    }
    std::optional<QByteArray> bytes;
    {
        std::lock_guard lock(m_lock);
        bytes = Plist::toBinary(m_stored);
    }
    // A folder of another owner stays as it is; the save below then tells whether it can be used.
    Files::makePrivateFolder(QFileInfo(m_filePath).absolutePath());
    // The saved file takes the place of the old one: neither may be locked, as on a Mac.
    try {
        files::refuseLocked(m_filePath, FileError::Operation::write, files::Guard::itemAndEntry);
    } catch (const FileError& locked) {
        fail(QString::fromUtf8(locked.what()));
        return false;
    }
    QSaveFile file(m_filePath);
    if (!bytes || !file.open(QIODevice::WriteOnly) || ::fchmod(file.handle(), fileMode) != 0 ||
        file.write(*bytes) != bytes->size() || !file.commit()) {
        fail(file.errorString());
        return false;
    }
    m_dirty = false;
    m_failing = false;
    return true;
}

bool Defaults::canSave()
{
    if (m_readOnly || m_failing)
        return false;
    const QString folder = QFileInfo(m_filePath).absolutePath();
    Files::makePrivateFolder(folder);
    QByteArray probe = QFile::encodeName(folder + QStringLiteral("/.probe-XXXXXX"));
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
        fail(QStringLiteral("The settings folder cannot be written."));
        return false;
    }
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

void Defaults::fail(const QString& message)
{
    m_failing = true;
    Q_EMIT writeFailed(message);
}

} // namespace plat
