/*
 * Works out a folder's naming rules from statfs. The magic number picks the family through
 * PvNameFamilyOf. For FUSE mounts, whose magic is shared, the mount table's type for the folder's
 * resolved path settles it. TDiskProbe is handed out as a function-local static, and its entries
 * come straight from PvReadFolder.
 */
#include "platform/PvFolderProbe.h"

#include <limits.h>
#include <mntent.h>
#include <stdlib.h>
#include <sys/vfs.h>

#include <array>
#include <memory>

namespace {

// statfs magic numbers of the file systems that take Windows' names.
constexpr std::array<uint64_t, 7> CWindowsMagics = {
    0x4d44,      // FAT (msdos, vfat)
    0x2011BAB0,  // exFAT
    0x5346544e,  // NTFS (the old kernel driver)
    0x7366746e,  // NTFS (ntfs3)
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
};
constexpr uint64_t CFuseMagic = 0x65735546;
// FUSE mount types of the same file systems ("fuseblk" is what ntfs-3g mounts show).
constexpr std::array<std::string_view, 7> CWindowsFuseTypes = {
    "fuseblk", "ntfs-3g", "ntfs", "ntfs3", "exfat", "exfat-fuse", "vfat"};

// Matches whole path components: "/media/usb" holds itself and "/media/usb/a" but not
// "/media/usb2", and the root holds every path.
bool OnMountDir(const std::string& APath, std::string_view ADir) {
  if (ADir == "/") return true;
  return APath.compare(0, ADir.size(), ADir) == 0 &&
         (APath.size() == ADir.size() || APath[ADir.size()] == '/');
}

class TDiskProbe : public TPvFolderProbe {
public:
  TPvFileSystemRules Rules(const std::string& AFolder) override {
    TPvFileSystemRules Result;
    const std::string Folder = AFolder.empty() ? std::string(".") : AFolder;
    struct statfs Info {};
    // When statfs fails the defaults stand: POSIX names and a limit of 255.
    if (::statfs(Folder.c_str(), &Info) != 0) return Result;
    // Going through uint32_t first keeps a magic with its top bit set, such as 0xFF534D42, from
    // being sign-extended when f_type is a signed type.
    const auto Magic = static_cast<uint64_t>(static_cast<uint32_t>(Info.f_type));
    std::string MountType;
    if (Magic == CFuseMagic) {
      // realpath resolves links and makes the path absolute, as PvMountTypeOf expects; the
      // unique_ptr frees its malloc'd result.
      const std::unique_ptr<char, decltype(&::free)> Real(::realpath(Folder.c_str(), nullptr), &::free);
      if (Real) MountType = PvMountTypeOf(Real.get());
    }
    Result.Family = PvNameFamilyOf(Magic, MountType);
    // The Windows family keeps the default limit of 255.
    if (Result.Family == TPvNameFamily::nfPosix && Info.f_namelen > 0)
      Result.NameMax = static_cast<size_t>(Info.f_namelen);
    return Result;
  }
  std::vector<TPvFolderEntry> Entries(const std::string& AFolder) override {
    return PvReadFolder(AFolder.empty() ? std::string(".") : AFolder);
  }
};

}  // namespace

TPvFolderProbe& PvDiskProbe() {
  static TDiskProbe Probe;
  return Probe;
}

TPvNameFamily PvNameFamilyOf(uint64_t AMagic, std::string_view AMountType) {
  for (const uint64_t Magic : CWindowsMagics)
    if (AMagic == Magic) return TPvNameFamily::nfWindows;
  if (AMagic != CFuseMagic) return TPvNameFamily::nfPosix;
  // Example: "fuse.exfat" becomes "exfat" and is taken as Windows, while an empty type from a
  // failed lookup stays POSIX.
  if (AMountType.starts_with("fuse.")) AMountType.remove_prefix(5);
  for (const std::string_view Type : CWindowsFuseTypes)
    if (AMountType == Type) return TPvNameFamily::nfWindows;
  return TPvNameFamily::nfPosix;
}

std::string PvMountTypeOf(const std::string& APath, const std::string& AMountTable) {
  FILE* Table = ::setmntent(AMountTable.c_str(), "r");
  if (Table == nullptr) return {};
  std::string Type;
  size_t Longest = 0;
  // The last of equally long matches is the mount on top.
  while (const mntent* Entry = ::getmntent(Table)) {
    const std::string_view Dir = Entry->mnt_dir;
    // The longest matching mount point wins, so "/" never beats a deeper mount.
    if (OnMountDir(APath, Dir) && Dir.size() >= Longest) {
      Longest = Dir.size();
      Type = Entry->mnt_type;
    }
  }
  ::endmntent(Table);
  return Type;
}
