#pragma once
// What a rename plan needs to know of a folder before anything moves: the naming rules of the
// file system it lies on and the names it holds. An interface, so that a test can stand in
// for the disk (a FAT folder, say) while the files themselves stay real.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PvFileSystem.h"

enum class TPvNameFamily : uint8_t {
  nfPosix,    // any byte but "/" and NUL; names compared exactly; the limit in bytes
  nfWindows,  // FAT, exFAT, NTFS, SMB: some characters refused, letter case ignored,
              // the limit in UTF-16 units
};

struct TPvFileSystemRules {
  TPvNameFamily Family = TPvNameFamily::nfPosix;
  size_t NameMax = 255;  // bytes for nfPosix, UTF-16 units for nfWindows
};

class TPvFolderProbe {
public:
  virtual ~TPvFolderProbe() = default;
  virtual TPvFileSystemRules Rules(const std::string& AFolder) = 0;
  // Every entry but "." and ".."; nothing when the folder cannot be read.
  virtual std::vector<TPvFolderEntry> Entries(const std::string& AFolder) = 0;
};

// The disk itself: statfs for the family and the name limit, and for FUSE mounts the type the
// mount table gives.
TPvFolderProbe& PvDiskProbe();

// The family of a file system by its statfs magic number; a FUSE mount (whose magic says
// nothing) by its mount-table type, with or without the "fuse." prefix.
TPvNameFamily PvNameFamilyOf(uint64_t AMagic, std::string_view AMountType);

// The type of the mount that holds APath (already resolved: no links, absolute), looked up in
// the mount table AMountTable; "" when none matches.
std::string PvMountTypeOf(const std::string& APath, const std::string& AMountTable = "/proc/self/mounts");
