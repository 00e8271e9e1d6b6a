#include "app/sound.h"

#include <canberra.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/program_name.h"
#include "platform/program_path.h"

namespace kestrel {
namespace {

// Every sound shares one id: nothing cancels sounds one by one.
constexpr std::uint32_t kSoundId = 1;
constexpr const char* kApplicationId = "kestrel";

bool IsReadableFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && access(path.c_str(), R_OK) == 0;
}

struct ContextDeleter {
  void operator()(ca_context* context) const noexcept { ca_context_destroy(context); }
};
using Context = std::unique_ptr<ca_context, ContextDeleter>;

}  // namespace

struct SoundPlayer::Impl {
  SoundOptions options;
  Context context;

  // The open context; null when no driver could be opened (tried again at the
  // next sound, so a sound server that starts later is found).
  ca_context* Open() {
    if (context) return context.get();
    ca_context* made = nullptr;
    if (ca_context_create(&made) != CA_SUCCESS || made == nullptr) return nullptr;
    Context fresh(made);
    if (!options.driver.empty() &&
        ca_context_set_driver(made, options.driver.c_str()) != CA_SUCCESS) {
      return nullptr;
    }
    if (!options.device.empty() &&
        ca_context_change_device(made, options.device.c_str()) != CA_SUCCESS) {
      return nullptr;
    }
    ca_context_change_props(made, CA_PROP_APPLICATION_NAME, kProgramName, CA_PROP_APPLICATION_ID,
                            kApplicationId, nullptr);
    if (ca_context_open(made) != CA_SUCCESS) return nullptr;
    context = std::move(fresh);
    return context.get();
  }

  bool PlayFile(ca_context* open, const std::string& path) {
    return ca_context_play(open, kSoundId, CA_PROP_MEDIA_FILENAME, path.c_str(), CA_PROP_MEDIA_ROLE,
                           "event", nullptr) == CA_SUCCESS;
  }

  bool PlayDefault(ca_context* open) {
    return ca_context_play(open, kSoundId, CA_PROP_EVENT_ID, kDefaultSoundEvent, CA_PROP_MEDIA_ROLE,
                           "event", nullptr) == CA_SUCCESS;
  }
};

SoundPlayer::SoundPlayer() : SoundPlayer(SoundOptions{}) {}

SoundPlayer::SoundPlayer(SoundOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
}

SoundPlayer::~SoundPlayer() = default;

SoundOutcome SoundPlayer::Play(const std::string& path) {
  if (path.empty()) return SoundOutcome::kSilent;
  ca_context* open = impl_->Open();
  if (open == nullptr) return SoundOutcome::kSilent;
  // A file that cannot be played (missing, unreadable, not a sound the
  // driver knows) gives way to the default sound, as a missing one does.
  if (IsReadableFile(path) && impl_->PlayFile(open, path)) return SoundOutcome::kFile;
  return impl_->PlayDefault(open) ? SoundOutcome::kDefaultSound : SoundOutcome::kSilent;
}

std::string SoundPath(std::string_view soundFile, std::string_view programDirectory) {
  return ResolveProgramPath(programDirectory, soundFile);
}

SoundOutcome PlaySoundSetting(SoundPlayer& player, std::string_view soundFile,
                              std::string_view programDirectory) {
  if (soundFile.empty()) return SoundOutcome::kSilent;
  return player.Play(SoundPath(soundFile, programDirectory));
}

SoundOutcome PlaySoundSetting(SoundPlayer& player, std::string_view soundFile) {
  return PlaySoundSetting(player, soundFile, ProgramDirectory());
}

SoundOutcome PlayStartupSound(SoundPlayer& player, const Settings& settings,
                              std::string_view programDirectory) {
  if (!settings.playSoundOnStart) return SoundOutcome::kSilent;
  return PlaySoundSetting(player, settings.soundFile, programDirectory);
}

SoundOutcome PlayStartupSound(SoundPlayer& player, const Settings& settings) {
  return PlayStartupSound(player, settings, ProgramDirectory());
}

}  // namespace kestrel
