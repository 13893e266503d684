/*
 * Writes, removes and registers the desktop entry file. DesktopEntryText builds the entry with
 * each value escaped, and DesktopExecArgument quotes the program path for the Exec line.
 * InstallDesktopEntry creates the folder and writes that text, RemoveDesktopEntry deletes the
 * file, and RefreshDesktopDatabase runs the cache tool on the folder.
 */
#include "shell/PvDesktopEntry.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>

#include "platform/PvFormat.h"
#include "platform/PvStreams.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const char* const SCannotCreateFolder = "Cannot create the folder \"%s\": %s";
const char* const SCannotRemoveFile = "Cannot remove the file \"%s\": %s";

// Wraps a filesystem error code into EPvOSError, with the path and the system message in the text
// and the numeric code kept.
[[noreturn]] void RaiseFileError(const char* AFormat, const fs::path& APath, const std::error_code& AEc) {
  throw EPvOSError(PvFormat(AFormat, {APath.string(), AEc.message()}), AEc.value());
}

// The escapes every string value of a desktop entry goes through.
std::string EscapeStringValue(std::string_view AValue) {
  std::string Result;
  for (const char C : AValue) {
    switch (C) {
      case '\\': Result += "\\\\"; break;
      case '\n': Result += "\\n"; break;
      case '\t': Result += "\\t"; break;
      case '\r': Result += "\\r"; break;
      default: Result += C;
    }
  }
  return Result;
}

}  // namespace

std::string DesktopExecArgument(std::string_view AArgument) {
  // Quoting comes first, the string escapes are applied on top of it.
  std::string Quoted = "\"";
  for (const char C : AArgument) {
    // For example, /a$b becomes "/a\$b" here and "/a\\$b" once EscapeStringValue doubles the
    // backslash; 50% becomes "50%%".
    if (C == '"' || C == '`' || C == '$' || C == '\\') Quoted += '\\';
    if (C == '%') Quoted += '%';
    Quoted += C;
  }
  Quoted += '"';
  return EscapeStringValue(Quoted);
}

std::string DesktopEntryText(const std::string& AName, const std::string& AExeName) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Version=1.0\n"
         "Name=" + EscapeStringValue(AName) + "\n"
         "Exec=" + DesktopExecArgument(AExeName) + " %f\n"
         "MimeType=audio/mpeg;audio/*;application/octet-stream;\n"
         "Terminal=false\n"
         // Only the file manager's menu shows it: it is no second application in the menus.
         "NoDisplay=true\n";
}

void InstallDesktopEntry(const fs::path& AFolder, const std::string& AName,
                         const std::string& AExeName) {
  std::error_code Ec;
  // create_directories succeeds without an error when the folder already exists.
  fs::create_directories(AFolder, Ec);
  if (Ec) RaiseFileError(SCannotCreateFolder, AFolder, Ec);
  const std::string Text = DesktopEntryText(AName, AExeName);
  TPvFileStream File((AFolder / PvDesktopEntryFileName).string(), TPvFileMode::fmCreate);
  File.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
}

void RemoveDesktopEntry(const fs::path& AFolder) {
  const fs::path File = AFolder / PvDesktopEntryFileName;
  std::error_code Ec;
  fs::remove(File, Ec);
  // A missing file, or a path component that is not a folder, both mean there is no entry to
  // remove.
  if (Ec && Ec != std::errc::no_such_file_or_directory && Ec != std::errc::not_a_directory)
    RaiseFileError(SCannotRemoveFile, File, Ec);
}

bool RefreshDesktopDatabase(const std::string& ATool, const fs::path& AFolder) {
  std::error_code Ec;
  // fs::absolute gives a path that begins with a slash, which is why it cannot look like an
  // option.
  std::string Folder = fs::absolute(AFolder, Ec).string();  // never taken for an option
  if (Ec) return false;
  posix_spawn_file_actions_t Actions;
  if (posix_spawn_file_actions_init(&Actions) != 0) return false;
  // All three standard streams go to /dev/null, so nothing the tool prints reaches the program's
  // terminal.
  posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
  // Argv needs writable char pointers, hence the copy of ATool.
  std::string Tool = ATool;
  char* Argv[] = {Tool.data(), Folder.data(), nullptr};
  pid_t Pid = 0;
  const int Rc = posix_spawnp(&Pid, Tool.c_str(), &Actions, nullptr, Argv, environ);
  posix_spawn_file_actions_destroy(&Actions);
  if (Rc != 0) return false;
  int Status = 0;
  // Retries only when a signal interrupts the wait; the tool's exit status is never examined, so
  // any run that started answers true.
  while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
  }
  return true;
}
