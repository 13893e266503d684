#pragma once
// Files and folders: the enumeration behind the folder search, existence tests and deletion.
// Paths are byte strings in the file system's own encoding.
#include <string>
#include <vector>

struct TPvFolderEntry {
  std::string Name;
  bool IsFolder = false;  // a real folder, not a link to one
  bool IsFile = false;    // a regular file, directly or through a link
};

// The entries of AFolder but "." and "..", in the file system's order; nothing when it cannot
// be read.
std::vector<TPvFolderEntry> PvReadFolder(const std::string& AFolder);

// Appends every file below AFolder whose name matches AMask to AList, depth first: a
// subfolder's files stand where the subfolder stands among its parent's entries. Entries come
// in name order within a folder, so the list does not depend on the file system's
// directory order. Links to files are listed; linked folders are not entered, which keeps a
// link to a parent folder from recursing without end. A folder that cannot be read adds
// nothing.
void FindAllFiles(const std::string& AFolder, const std::string& AMask, bool ASubFolders,
                  std::vector<std::string>& AList);

// "*" and "?" wildcards, blind to letter case; a mask ending in ".*" also matches names without a dot, so "*.*"
// matches every name. Several masks are separated by ";", and a name matching any of them matches.
bool PvMatchesMask(const std::string& AName, const std::string& AMask);

// What a folder stands for where files are expected (the window's command line and drops,
// parvolin-cli's FILE arguments): the types of the window's open dialog.
inline constexpr const char* PvAudioFileMask = "*.mp3;*.wma;*.wav;*.ogg";

// APaths with each folder among them replaced by its audio files as FindAllFiles lists them
// (subfolders too when ASubFolders); any other path stays as given, in its place.
std::vector<std::string> PvExpandFolders(const std::vector<std::string>& APaths, bool ASubFolders);

// True for an existing file (or a link to one); false for folders and missing paths.
bool PvFileExists(const std::string& AFileName);

// Deletes the file for good; raises EPvOSError with the system's reason when it cannot.
void PvDeleteFile(const std::string& AFileName);
