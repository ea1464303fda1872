#pragma once

#include <optional>
#include <string>

/// Passwords, kept by the desktop's secret service. Without one they are not remembered; they never go to a file.
/// Calls may wait for the user to unlock the keyring. Each data folder has secrets of its own.
namespace SecretStore {

/// False when the secret could not be kept.
bool Save(const std::string& name, const std::string& secret);
std::optional<std::string> Load(const std::string& name);
void Delete(const std::string& name);

/// From now on secrets last as long as the process and the desktop is left alone: for tests and scripted play.
void KeepInMemory();

}  // namespace SecretStore
