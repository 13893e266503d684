#pragma once
// A small registry of our own: keys below a root, each holding a default string value.
// The hive lives on disk as one folder per key; the default value is the UTF-8 file "@"
// inside the key's folder. Key paths use "\" between names; a leading "\" starts at the
// root, otherwise the path is relative to the open key (or the root when none is open);
// one trailing "\" is allowed.
//
// Key names compare without regard to case (ASCII, Latin-1 and Cyrillic letters), as
// the program expects of a registry; a key keeps the spelling it was created with.
// A name is never empty, ".", ".." or "@" (the value file) and never holds "/" or NUL,
// so no path leaves the root.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/PvException.h"

// The registry could not do what was asked: a bad key name or a refused file operation.
class EPvRegistryError : public EPvException {
public:
  using EPvException::EPvException;
};

inline constexpr std::u16string_view PvClassesRoot = u"HKEY_CLASSES_ROOT";

class TPvRegistry {
public:
  // AHive is the folder that holds the root keys; ARootKey is one of its folders.
  explicit TPvRegistry(std::filesystem::path AHive, std::u16string_view ARootKey = PvClassesRoot);

  // Answers false when the key is missing and ACanCreate is off.
  bool OpenKey(std::u16string_view AKey, bool ACanCreate);
  void CloseKey();
  bool KeyExists(std::u16string_view AKey) const;
  // Deletes the key with everything below it; false when it was not there.
  bool DeleteKey(std::u16string_view AKey);

  // The open key's default value; EPvRegistryError when no key is open.
  void WriteDefaultString(std::u16string_view AValue);
  std::optional<std::u16string> ReadDefaultString() const;

  // The open key's folder, empty when none is open.
  const std::filesystem::path& CurrentFolder() const { return FCurrentFolder; }

private:
  std::optional<std::filesystem::path> Resolve(std::u16string_view AKey, bool ACreate) const;
  const std::filesystem::path& RequireOpenKey() const;

  std::filesystem::path FRootFolder;
  std::filesystem::path FCurrentFolder;
};
