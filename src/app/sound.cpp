#include "app/sound.h"

#include <canberra.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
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

// An open libcanberra context for the driver and device of `options`; null
// when none can be opened now (asked again at the next sound, so a sound
// server that starts later is found).
//
// An open context stays for the whole run, shared by every player of the same
// options: libcanberra's ALSA driver lets a sound's player thread run on
// after the context that started it is destroyed, into driver code that is
// unloaded with the context, which crashes the program at random.
ca_context* OpenContext(const SoundOptions& options) {
  using Key = std::pair<std::string, std::string>;
  // Never deleted, so never destroyed at exit either (and still reachable).
  static auto* const open = new std::map<Key, ca_context*>();
  const Key key{options.driver, options.device};
  if (const auto found = open->find(key); found != open->end()) return found->second;

  ca_context* made = nullptr;
  if (ca_context_create(&made) != CA_SUCCESS || made == nullptr) return nullptr;
  // No sound has started on it yet, so it may go again.
  const auto fail = [made] {
    ca_context_destroy(made);
    return nullptr;
  };
  if (!options.driver.empty() &&
      ca_context_set_driver(made, options.driver.c_str()) != CA_SUCCESS) {
    return fail();
  }
  if (!options.device.empty() &&
      ca_context_change_device(made, options.device.c_str()) != CA_SUCCESS) {
    return fail();
  }
  ca_context_change_props(made, CA_PROP_APPLICATION_NAME, kProgramName, CA_PROP_APPLICATION_ID,
                          kApplicationId, nullptr);
  if (ca_context_open(made) != CA_SUCCESS) return fail();
  open->emplace(key, made);
  return made;
}

bool PlayFile(ca_context* context, const std::string& path) {
  return ca_context_play(context, kSoundId, CA_PROP_MEDIA_FILENAME, path.c_str(),
                         CA_PROP_MEDIA_ROLE, "event", nullptr) == CA_SUCCESS;
}

bool PlayDefault(ca_context* context) {
  return ca_context_play(context, kSoundId, CA_PROP_EVENT_ID, kDefaultSoundEvent,
                         CA_PROP_MEDIA_ROLE, "event", nullptr) == CA_SUCCESS;
}

}  // namespace

struct SoundPlayer::Impl {
  SoundOptions options;
};

SoundPlayer::SoundPlayer() : SoundPlayer(SoundOptions{}) {}

SoundPlayer::SoundPlayer(SoundOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
}

SoundPlayer::~SoundPlayer() = default;

SoundOutcome SoundPlayer::Play(const std::string& path) {
  if (path.empty()) return SoundOutcome::kSilent;
  ca_context* context = OpenContext(impl_->options);
  if (context == nullptr) return SoundOutcome::kSilent;
  // A file that cannot be played (missing, unreadable, not a sound the
  // driver knows) gives way to the default sound, as a missing one does.
  if (IsReadableFile(path) && PlayFile(context, path)) return SoundOutcome::kFile;
  return PlayDefault(context) ? SoundOutcome::kDefaultSound : SoundOutcome::kSilent;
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
