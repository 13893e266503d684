/*
 * Lists folders through std::filesystem, matches names against wildcard masks with fnmatch, and
 * walks folder trees to collect matching files in a name order that does not depend on the
 * directory's own order. FindAllFiles reads each folder through ReadSortedFolder and recurses into
 * real folders, while PvExpandFolders hands it the audio mask for each folder it is given. Library
 * errors go through error_code overloads, so an unreadable path yields nothing; only PvDeleteFile
 * raises.
 */
#include "platform/PvFileSystem.h"

#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "platform/PvStreams.h"

namespace fs = std::filesystem;

namespace {

// Case-blind on ASCII letters first, so "b.mp3" sorts beside "B.mp3" as a file manager shows
// them; the bytes break ties so the order is total.
std::string SortKey(const std::string& AName) {
  std::string Key = AName;
  for (char& C : Key) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Key;
}

// The key is computed once per entry, so the sort does not lower-case names on every comparison.
struct TSortedEntry {
  std::string Key;
  TPvFolderEntry Entry;
};

std::vector<TSortedEntry> ReadSortedFolder(const std::string& AFolder) {
  std::vector<TSortedEntry> Result;
  for (TPvFolderEntry& Entry : PvReadFolder(AFolder)) {
    std::string Key = SortKey(Entry.Name);
    Result.push_back({std::move(Key), std::move(Entry)});
  }
  std::sort(Result.begin(), Result.end(), [](const TSortedEntry& A, const TSortedEntry& B) {
    // Example: "B.mp3" and "b.mp3" share the key "b.mp3", and the name bytes then put "B.mp3"
    // first, since 'B' comes before 'b'.
    return std::tie(A.Key, A.Entry.Name) < std::tie(B.Key, B.Entry.Name);
  });
  return Result;
}

}  // namespace

std::vector<TPvFolderEntry> PvReadFolder(const std::string& AFolder) {
  std::vector<TPvFolderEntry> Result;
  std::error_code Ec;
  // An empty folder is read as the root, which FindAllFiles relies on when it is given "/".
  fs::directory_iterator It(AFolder.empty() ? std::string("/") : AFolder, Ec);
  for (; !Ec && It != fs::directory_iterator(); It.increment(Ec)) {
    std::error_code StatusEc;
    // is_directory follows links, so IsDir is combined with !IsLink below to keep links to folders
    // out. A status that cannot be read sets StatusEc and counts as false for that flag.
    const bool IsLink = It->is_symlink(StatusEc);
    const bool IsDir = It->is_directory(StatusEc);
    const bool IsFile = It->is_regular_file(StatusEc);
    Result.push_back({It->path().filename().string(), IsDir && !IsLink, IsFile});
  }
  return Result;
}

bool PvMatchesMask(const std::string& AName, const std::string& AMask) {
  if (const size_t Separator = AMask.find(';'); Separator != std::string::npos)
    return PvMatchesMask(AName, AMask.substr(0, Separator)) ||
           PvMatchesMask(AName, AMask.substr(Separator + 1));
  const auto Match = [&](const std::string& AGlob) {
    return ::fnmatch(AGlob.c_str(), AName.c_str(), FNM_CASEFOLD) == 0;
  };
  size_t Start = 0;
  for (;;) {
    const size_t End = std::min(AMask.find(';', Start), AMask.size());
    const std::string Glob = AMask.substr(Start, End - Start);
    if (Match(Glob)) return true;
    // "name.*" also stands for a bare "name".
    if (Glob.ends_with(".*") && AName.find('.') == std::string::npos &&
        Match(Glob.substr(0, Glob.size() - 2)))
      return true;
    if (End == AMask.size()) return false;
    Start = End + 1;
  }
}

void FindAllFiles(const std::string& AFolder, const std::string& AMask, bool ASubFolders,
                  std::vector<std::string>& AList) {
  std::string Folder = AFolder;
  // Dropping one trailing slash keeps paths from holding "//". For "/" the folder becomes "",
  // which is still read as the root and still joins as "/name".
  if (!Folder.empty() && Folder.back() == '/') Folder.pop_back();
  for (const auto& [Key, Entry] : ReadSortedFolder(Folder)) {
    const std::string Path = Folder + "/" + Entry.Name;
    if (Entry.IsFolder) {
      if (ASubFolders) FindAllFiles(Path, AMask, ASubFolders, AList);
    } else if (Entry.IsFile && PvMatchesMask(Entry.Name, AMask)) {
      AList.push_back(Path);
    }
  }
}

std::vector<std::string> PvExpandFolders(const std::vector<std::string>& APaths, bool ASubFolders) {
  std::vector<std::string> Result;
  for (const std::string& Path : APaths) {
    std::error_code Ec;
    // is_directory follows links, so a link to a folder named here is expanded, unlike links met
    // during the walk. An empty path is kept as given.
    if (!Path.empty() && fs::is_directory(Path, Ec))
      FindAllFiles(Path, PvAudioFileMask, ASubFolders, Result);
    else
      Result.push_back(Path);
  }
  return Result;
}

bool PvFileExists(const std::string& AFileName) {
  std::error_code Ec;
  return !AFileName.empty() && fs::is_regular_file(AFileName, Ec);
}

void PvDeleteFile(const std::string& AFileName) {
  if (::unlink(AFileName.c_str()) != 0) RaiseLastOSError("Cannot delete file \"" + AFileName + "\"");
}
