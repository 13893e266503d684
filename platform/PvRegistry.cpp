/*
 * Maps registry keys onto folders below a root folder, with each key's default value kept in a
 * file inside its folder. ParseKeyPath splits a key path at backslashes and checks each name. It
 * keeps each name's UTF-8 spelling for disk and a case-folded form for comparing. Resolve walks
 * those names from the root or from the open key's folder (FCurrentFolder), matching existing
 * folders without regard to case through FindChild and creating missing ones on request. OpenKey
 * stores the result, and the default-value methods read or write the "@" file only while a key is
 * open, turning any stream or conversion error into EPvRegistryError.
 */
#include "platform/PvRegistry.h"

#include <system_error>
#include <utility>
#include <vector>

#include "platform/PvFormat.h"
#include "platform/PvStreams.h"
#include "platform/PvUtf8.h"

namespace fs = std::filesystem;

namespace {

// Templates for PvFormat: the first %s is the key text or folder path, the second is the system's
// or stream's message.
const char* const SInvalidKeyName = "Invalid registry key name \"%s\"";
const char* const SCannotCreateKey = "Cannot create the registry key \"%s\": %s";
const char* const SCannotDeleteKey = "Cannot delete the registry key \"%s\": %s";
const char* const SCannotReadValue = "Cannot read the value of the registry key \"%s\": %s";
const char* const SCannotWriteValue = "Cannot write the value of the registry key \"%s\": %s";
const char* const SNoKeyOpen = "No registry key is open";

// IsValidKeyName refuses this name, so no key folder can clash with the value file.
const char16_t SValueFileName[] = u"@";

// Lowercases one UTF-16 unit, e.g. 0x416 'Ж' becomes 0x436 'ж' and 0x401 'Ё' becomes 0x451 'ё';
// 0xD7 (the multiplication sign) and every other unit stay as they are.
char16_t FoldCase(char16_t C) {
  if (C >= u'A' && C <= u'Z') return C + 0x20;
  if (C >= 0xC0 && C <= 0xDE && C != 0xD7) return C + 0x20;  // Latin-1 capitals
  if (C >= 0x410 && C <= 0x42F) return C + 0x20;  // А..Я
  if (C >= 0x400 && C <= 0x40F) return C + 0x50;  // Ѐ..Џ
  return C;
}

// Used on parsed names and on names read from disk alike, so both sides of the comparison in
// FindChild fold the same way.
std::u16string FoldCase(std::u16string_view AName) {
  std::u16string Result(AName);
  for (char16_t& C : Result) C = FoldCase(C);
  return Result;
}

struct TKeyName {
  fs::path OnDisk;
  std::u16string Folded;
};

struct TKeyPath {
  bool FromRoot = false;
  std::vector<TKeyName> Names;
};

// The explicit length 2 puts NUL into the set of refused units; the literal alone would stop at
// the NUL.
bool IsValidKeyName(std::u16string_view AName, const std::string& AOnDisk) {
  // A name that does not survive the trip through UTF-8 (a lone surrogate) would share
  // its folder with another name.
  return !AName.empty() && AName != u"." && AName != u".." && AName != SValueFileName &&
         AName.find_first_of(std::u16string_view(u"/\0", 2)) == std::u16string_view::npos &&
         Utf8ToUtf16(AOnDisk) == AName;
}

// Example: u"\\Software\\Foo\\" gives FromRoot true and the names Software and Foo. Only one
// trailing backslash is dropped, so "a\\\\", an empty input and "a\\\\b" each produce an empty
// name and throw.
TKeyPath ParseKeyPath(std::u16string_view AKey) {
  TKeyPath Result;
  std::u16string_view Rest = AKey;
  if (Rest.starts_with(u'\\')) {
    Result.FromRoot = true;
    Rest.remove_prefix(1);
  }
  if (Rest.ends_with(u'\\')) Rest.remove_suffix(1);
  for (;;) {
    const size_t Cut = Rest.find(u'\\');
    const std::u16string_view Name = Rest.substr(0, Cut);
    std::string OnDisk = Utf16ToUtf8(Name);
    if (!IsValidKeyName(Name, OnDisk)) throw EPvRegistryError(PvFormat(SInvalidKeyName, {AKey}));
    Result.Names.push_back({fs::path(std::move(OnDisk)), FoldCase(Name)});
    if (Cut == std::u16string_view::npos) break;
    Rest.remove_prefix(Cut + 1);
  }
  return Result;
}

// The child folder of AFolder that is the key AName, whatever its spelling on disk;
// among several spellings the first in byte order wins so the choice is stable.
std::optional<fs::path> FindChild(const fs::path& AFolder, const TKeyName& AName) {
  // An exact spelling wins outright with one check; the folder is listed only when that fails.
  std::error_code Ec;
  fs::path Exact = AFolder / AName.OnDisk;
  if (fs::is_directory(Exact, Ec)) return Exact;
  std::optional<fs::path> Found;
  // An error opening or advancing the listing ends the loop, and the key counts as not found.
  for (fs::directory_iterator It(AFolder, Ec), End; !Ec && It != End; It.increment(Ec)) {
    if (!It->is_directory(Ec)) continue;
    const fs::path Name = It->path().filename();
    std::u16string Wide;
    try {
      Wide = Utf8ToUtf16(Name.string());
    } catch (const EPvConvertError&) {
      continue;  // a name cut off inside a UTF-8 sequence was not made by us
    }
    // Comparing paths orders them by their bytes, so the same spelling is chosen however the
    // listing is ordered.
    if (FoldCase(Wide) == AName.Folded && (!Found || Name < Found->filename())) Found = It->path();
  }
  return Found;
}

void MakeFolder(const fs::path& AFolder, bool AWithParents) {
  std::error_code Ec;
  if (AWithParents)
    fs::create_directories(AFolder, Ec);
  else
    fs::create_directory(AFolder, Ec);
  std::error_code Probe;
  // Whatever the library reports when the name is already taken by a file, this check demands that
  // a folder stands there afterwards.
  if (!Ec && !fs::is_directory(AFolder, Probe)) Ec = std::make_error_code(std::errc::not_a_directory);
  if (Ec) throw EPvRegistryError(PvFormat(SCannotCreateKey, {AFolder.string(), Ec.message()}));
}

}  // namespace

// The root key must be exactly one name, so "HKEY_CLASSES_ROOT" and "\\HKEY_CLASSES_ROOT\\" pass
// but "A\\B" throws. The root folder is only created later, when Resolve is asked to create.
TPvRegistry::TPvRegistry(fs::path AHive, std::u16string_view ARootKey) {
  const TKeyPath Root = ParseKeyPath(ARootKey);
  if (Root.Names.size() != 1) throw EPvRegistryError(PvFormat(SInvalidKeyName, {ARootKey}));
  FRootFolder = std::move(AHive) / Root.Names.front().OnDisk;
}

// Without ACreate the first missing name yields nullopt. With it, missing names are created in the
// spelling given, while existing ones keep their own spelling. A relative path starts from
// FCurrentFolder, which is not re-created here.
std::optional<fs::path> TPvRegistry::Resolve(std::u16string_view AKey, bool ACreate) const {
  const TKeyPath Key = ParseKeyPath(AKey);
  const bool AtRoot = Key.FromRoot || FCurrentFolder.empty();
  fs::path Folder = AtRoot ? FRootFolder : FCurrentFolder;
  // With parents, so the hive folder itself appears on first use too.
  if (ACreate && AtRoot) MakeFolder(Folder, true);
  for (const TKeyName& Name : Key.Names) {
    std::optional<fs::path> Child = FindChild(Folder, Name);
    if (!Child) {
      if (!ACreate) return std::nullopt;
      Child = Folder / Name.OnDisk;
      MakeFolder(*Child, false);
    }
    Folder = std::move(*Child);
  }
  return Folder;
}

// If the key is missing, or a name or creation throws, the previously open key stays open.
bool TPvRegistry::OpenKey(std::u16string_view AKey, bool ACanCreate) {
  std::optional<fs::path> Folder = Resolve(AKey, ACanCreate);
  if (!Folder) return false;
  FCurrentFolder = std::move(*Folder);
  return true;
}

// An empty path means no key is open; relative paths then resolve from the root.
void TPvRegistry::CloseKey() { FCurrentFolder.clear(); }

bool TPvRegistry::KeyExists(std::u16string_view AKey) const {
  return Resolve(AKey, false).has_value();
}

bool TPvRegistry::DeleteKey(std::u16string_view AKey) {
  const std::optional<fs::path> Folder = Resolve(AKey, false);
  if (!Folder) return false;
  std::error_code Ec;
  // Removes the value file and every subkey folder below it as well.
  fs::remove_all(*Folder, Ec);
  if (Ec) throw EPvRegistryError(PvFormat(SCannotDeleteKey, {Folder->string(), Ec.message()}));
  return true;
}

const fs::path& TPvRegistry::RequireOpenKey() const {
  if (FCurrentFolder.empty()) throw EPvRegistryError(SNoKeyOpen);
  return FCurrentFolder;
}

// RequireOpenKey is called outside the try, so its error is not wrapped a second time. fmCreate
// truncates, so the old value is replaced whole.
void TPvRegistry::WriteDefaultString(std::u16string_view AValue) {
  const fs::path& Folder = RequireOpenKey();
  try {
    const std::string Bytes = Utf16ToUtf8(AValue);
    TPvFileStream File((Folder / SValueFileName).string(), TPvFileMode::fmCreate);
    File.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  } catch (const std::exception& E) {
    throw EPvRegistryError(PvFormat(SCannotWriteValue, {Folder.string(), E.what()}));
  }
}

// A missing value file gives nullopt, while an empty file gives an empty string. An error while
// checking existence also counts as missing.
std::optional<std::u16string> TPvRegistry::ReadDefaultString() const {
  const fs::path& Folder = RequireOpenKey();
  const fs::path File = Folder / SValueFileName;
  std::error_code Ec;
  if (!fs::exists(File, Ec)) return std::nullopt;
  try {
    TPvFileStream Stream(File.string(), TPvFileMode::fmOpenRead);
    // The whole file is read in one call, and ReadBuffer throws if fewer bytes than the earlier
    // size arrive.
    std::string Bytes(static_cast<size_t>(Stream.Size()), '\0');
    Stream.ReadBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    return Utf8ToUtf16(Bytes);
  } catch (const std::exception& E) {
    throw EPvRegistryError(PvFormat(SCannotReadValue, {Folder.string(), E.what()}));
  }
}
