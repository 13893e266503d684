#pragma once
// Rows show paths as Qt texts; the engine and the file system take the bytes the file system
// holds.
#include <QFile>
#include <QString>
#include <string>

inline std::string NativePath(const QString& APath) { return QFile::encodeName(APath).toStdString(); }

inline QString PathFromNative(const std::string& APath) {
  return QFile::decodeName(QByteArray::fromStdString(APath));
}
