/*
 * Resolves a sound file's name against the program's folder and plays the file through
 * libcanberra, using one context that is created when first needed and then kept.
 */
#include "app/ui/StartupSound.h"

#include <canberra.h>

#include <system_error>

namespace vz {

std::filesystem::path ResolveAgainstProgramFolder(const std::string& name, const std::filesystem::path& programFolder) {
  if (name.empty()) return {};
  const std::filesystem::path path(name);
  if (path.is_absolute() || programFolder.empty()) return path;
  return (programFolder / path).lexically_normal();
}

struct StartupSound::Context {
  ca_context* context = nullptr;
  ~Context() {
    if (context) ca_context_destroy(context);
  }
};

StartupSound::StartupSound() : context_(std::make_unique<Context>()) {}

StartupSound::~StartupSound() = default;

bool StartupSound::Play(const std::filesystem::path& file) {
  // With an error code the check reports failure as false instead of throwing.
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return false;
  // A failed creation leaves the pointer null, so the next call tries again.
  if (!context_->context && ca_context_create(&context_->context) != CA_SUCCESS) {
    context_->context = nullptr;
    return false;
  }
  // The closing nullptr ends the property list.
  return ca_context_play(context_->context, 0, CA_PROP_MEDIA_FILENAME, file.c_str(), CA_PROP_EVENT_DESCRIPTION,
                         "Vexle Zindy start-up", nullptr) == CA_SUCCESS;
}

}  // namespace vz
