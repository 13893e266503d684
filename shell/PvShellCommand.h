#pragma once
// The file-manager verb in our registry: "<file type>\Shell\<verb>" holds the menu text
// and its "Command" subkey the command line. Both routines raise EPvRegistryError when
// the hive refuses, so that a failed add is never shown as done.
#include <filesystem>
#include <string>

// Below AHive's HKEY_CLASSES_ROOT. An empty verb key name takes the menu text; a file type
// ".ext" becomes "ext_auto_file".
void AddShellCommand(const std::filesystem::path& AHive, std::u16string AFileType,
                     std::u16string AVerbKeyName, const std::u16string& AMenuText,
                     const std::u16string& ACommandLine);

// Deletes the verb key with everything below it; a verb that is not there is no error.
void RemoveShellCommand(const std::filesystem::path& AHive, std::u16string AFileType,
                        const std::u16string& AVerbKeyName);

// "\"EXE\" \"%1\"": quoted so that spaces in either path keep it one argument.
std::u16string ShellCommandLine(const std::u16string& AExeName);
