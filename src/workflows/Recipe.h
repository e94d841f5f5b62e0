#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <vector>

// A stored file workflow: which steps are on and the settings of every step, whether on or not.
// A plain value; the library keeps a list of them and the settings backup carries them.
struct Recipe {
    // The steps, in execution order. Their titles are stored, so they never change.
    enum class Operation { select, unique, resize, convert, clean, limit, rename, sort, proof, zip };
    // What a Filter step keeps.
    enum class Kind { all, pictures, video, audio, documents, other };
    // How the Group into folders step groups.
    enum class Bucket { kind, ext, month, pixels, age };
    // The Convert step's output.
    enum class Format { jpg, png, heic, tiff };

    // A set of steps: each is on or off, none has a position of its own.
    class Steps {
    public:
        Steps() = default;
        Steps(std::initializer_list<Operation> operations);
        bool contains(Operation operation) const { return m_bits & bit(operation); }
        void insert(Operation operation) { m_bits |= bit(operation); }
        void remove(Operation operation) { m_bits &= std::uint16_t(~bit(operation)); }
        bool isEmpty() const { return m_bits == 0; }
        bool operator==(const Steps&) const = default;

    private:
        static std::uint16_t bit(Operation operation) { return std::uint16_t(1u << int(operation)); }
        std::uint16_t m_bits = 0;
    };

    QUuid id = QUuid::createUuid();
    QString name = QStringLiteral("New workflow");
    Steps steps{Operation::rename};
    QString pattern = QStringLiteral("{name}-{n}");
    qint64 edge = 1080;
    qint64 targetKB = 800;
    Format format = Format::jpg;
    Kind kind = Kind::all;
    QString contains;
    qint64 minimumWidth = 0;
    qint64 olderDays = 0;
    Bucket bucket = Bucket::kind;
    qint64 archiveDays = 30;

    // All thirteen fields, the id included; texts compare as canonically equivalent.
    bool operator==(const Recipe& other) const;
    // Every field but the id.
    bool sameSettings(const Recipe& other) const;

    // The titles, which are also the stored values.
    static QString title(Operation operation);
    static QString title(Kind kind);
    static QString title(Bucket bucket);
    static QString title(Format format);
    static const std::vector<Operation>& allOperations();
    // The step's system symbol name.
    static QString icon(Operation operation);

    // The steps that are on, in execution order.
    std::vector<Operation> ordered() const;
    // The file-name extension of image outputs: "jpeg", "png", "heic" or "tiff".
    QString imageExtension() const;
    // How a sample file's name and extension change: "Sample.png  →  Sample-001.png".
    QString filenameExample() const;
    // One line per step that is on, in execution order: "Compress JPEG · up to 800 KB".
    QStringList stepDescriptions() const;

    // Throws FileActionError with `invalidMessage` when a limit is broken.
    void validate() const;
    static inline const QString invalidMessage =
        QStringLiteral("Use a simple workflow name, valid step values and at least one step.");

    // The catalogue id of this workflow's tool.
    QString toolId() const;
    static QString toolId(const QUuid& id);

    // The thirteen keys. Reading requires each of them with its type (else DecodingError) and
    // checks no limits; a step named twice counts once.
    QJsonObject toJson() const;
    static Recipe fromJson(const QJsonValue& value);

    // Reads a workflow file: at most `maximumFileSize` bytes (else FileActionError with
    // `tooLargeMessage`), one workflow object (else DecodingError) that validates and whose name
    // and pattern hold no control, line-break or bidirectional-formatting character (else
    // FileActionError with `invalidMessage`). The result gets a new id.
    static Recipe decode(const QByteArray& data);
    static constexpr qsizetype maximumFileSize = 65536;
    static inline const QString tooLargeMessage = QStringLiteral("Workflow file is too large.");

    // The built-in workflows, each with its own id made once per process.
    static const std::vector<Recipe>& examples();

    static constexpr int maximumNameLength = 64;
    static constexpr int maximumPatternLength = 120;
    static constexpr int maximumContainsLength = 100;
};
