#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace testsupport {

// Real files for file tests, in a folder of the current test's own home.
namespace files {

// A new folder for the test's files (made on first use; no "Downloads" anywhere in its path).
QString root();
// Writes `bytes` to `path`, making its folders; fails the test when it cannot.
void write(const QString& path, const QByteArray& bytes = {});
void folder(const QString& path);
void link(const QString& path, const QString& target);
QByteArray read(const QString& path);
// What is there without following a link: "file", "folder", "link", or "" for nothing.
QString kind(const QString& path);
// The names in a folder, sorted, hidden ones included.
QStringList names(const QString& folder);
// `count` bytes of a fixed pattern that a digest of a prefix cannot match by chance.
QByteArray pattern(qsizetype count);
// The only file of a new folder, named by bytes that may be no UTF-8 (a Latin-1 "café.txt"): its
// path as the file layer reads it from the folder.
QString rawFile(const QString& folder, const QByteArray& name, const QByteArray& data = "data");
// The names of a folder's entries as the kernel has them, sorted.
QList<QByteArray> rawNames(const QString& folder);
// Runs `action` and gives the errno of the plat::FileError it throws (0 when it throws none).
int errorOf(const std::function<void()>& action);

} // namespace files

} // namespace testsupport
