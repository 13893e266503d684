/*
 * Turns the add and remove commands into message-box outcomes. Each command resolves the folders,
 * then changes the registry verb for all files ("*"), the desktop entry and the desktop database,
 * in that order. An exception ends the sequence at that step, leaves the earlier steps done, and
 * becomes a failure outcome that carries the system's reason. The refresh's own true or false
 * answer is not checked.
 */
#include "shell/PvContextMenu.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>

#include "platform/PvException.h"
#include "platform/PvUtf8.h"
#include "shell/PvDesktopEntry.h"
#include "shell/PvShellCommand.h"
#include "shell/PvShellTexts.h"

namespace fs = std::filesystem;

namespace {

const char* const SNoHomeFolder = "The user's home folder is unknown";

fs::path HomeFolder() {
  const char* Home = std::getenv("HOME");
  // HOME counts only when it is absolute; otherwise the home folder from the password database is
  // used, and with neither the call throws.
  if (Home && Home[0] == '/') return Home;
  if (const passwd* User = getpwuid(getuid()); User && User->pw_dir && User->pw_dir[0] == '/')
    return User->pw_dir;
  throw EPvException(SNoHomeFolder);
}

// A relative value is to be ignored, as the base directory convention says.
fs::path UserFolder(const char* AVariable, const char* AFallback) {
  const char* Value = std::getenv(AVariable);
  if (Value && Value[0] == '/') return Value;
  // The home folder is looked up only on this path, so when the variable is absolute no home
  // folder is needed for that member.
  return HomeFolder() / AFallback;
}

TPvShellOutcome Information(std::u16string_view AText) {
  return {true, std::u16string(SPvShellInfoCaption), std::u16string(AText)};
}

TPvShellOutcome Failure(std::u16string_view AText, const std::exception& AError) {
  std::u16string Text(AText);
  try {
    // If converting the reason throws, the text goes out without it.
    Text += u"\n" + Utf8ToUtf16(AError.what());
  } catch (const std::exception&) {
    // the reason is a courtesy; the failure itself is already said
  }
  return {false, std::u16string(SPvShellErrorCaption), std::move(Text)};
}

}  // namespace

TPvShellPaths PvResolveShellPaths(const TPvShellPaths& APaths) {
  TPvShellPaths Result = APaths;
  // Only empty members are filled; with XDG_CONFIG_HOME unset and HOME=/home/u, the hive becomes
  // /home/u/.config/parvolin/registry. DesktopDatabaseTool passes through unchanged.
  if (Result.RegistryHive.empty())
    Result.RegistryHive = UserFolder("XDG_CONFIG_HOME", ".config") / "parvolin" / "registry";
  if (Result.ApplicationsFolder.empty())
    Result.ApplicationsFolder = UserFolder("XDG_DATA_HOME", ".local/share") / "applications";
  return Result;
}

TPvShellOutcome AddContextMenuEntry(const std::u16string& AExeName, const TPvShellPaths& APaths) {
  try {
    const TPvShellPaths Paths = PvResolveShellPaths(APaths);
    const std::u16string MenuText(SPvShellMenuText);
    AddShellCommand(Paths.RegistryHive, u"*", std::u16string(SPvShellVerbKey), MenuText,
                    ShellCommandLine(AExeName));
    InstallDesktopEntry(Paths.ApplicationsFolder, Utf16ToUtf8(MenuText), Utf16ToUtf8(AExeName));
    RefreshDesktopDatabase(Paths.DesktopDatabaseTool, Paths.ApplicationsFolder);
    return Information(SPvShellAdded);
  } catch (const std::exception& E) {
    return Failure(SPvShellAddFailed, E);
  }
}

TPvShellOutcome RemoveContextMenuEntry(const TPvShellPaths& APaths) {
  try {
    const TPvShellPaths Paths = PvResolveShellPaths(APaths);
    RemoveShellCommand(Paths.RegistryHive, u"*", std::u16string(SPvShellVerbKey));
    RemoveDesktopEntry(Paths.ApplicationsFolder);
    RefreshDesktopDatabase(Paths.DesktopDatabaseTool, Paths.ApplicationsFolder);
    return Information(SPvShellRemoved);
  } catch (const std::exception& E) {
    return Failure(SPvShellRemoveFailed, E);
  }
}
