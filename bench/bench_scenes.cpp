/*
 * Puts game scenes into a repeatable state without a display and drives them with injected key
 * events. A battle needs its calls in order: DensestWindow picks a time, SeekTo moves the spawner,
 * the lane clock and both tracks there, then Press runs once before each engine step, since it
 * judges the note positions the last step left. BattlePlayer remembers each lane's key between
 * those calls.
 */
#include "bench_scenes.h"

#include "battle/battle_scene_controller.h"
#include "battle/game_utils_screen.h"
#include "battle/note_item.h"
#include "battle/note_spawn_controller.h"
#include "capture/video_cap_xx.h"
#include "config/game_config.h"
#include "nib/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "services/iron_source_manager.h"
#include "shell/launch.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace bench {
namespace {

constexpr platform::Key LANE_KEYS[4] = {platform::Key::A, platform::Key::S, platform::Key::W, platform::Key::D};
constexpr float WINDOW_MS = 10000.0f;

}  // namespace

std::string TempDir(const std::string& name) {
  // The path depends on the name alone, so a second call with the same name deletes a folder still
  // in use.
  auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

double StatusMiB(const std::string& field) {
  std::ifstream in("/proc/self/status");
  // The colon stops a field matching a longer name. From "VmRSS: 20480 kB" stod reads 20480 and
  // stops at the unit, giving 20 MiB.
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  return -1.0;
}

std::unique_ptr<platform::Engine> GameEngine(const std::string& dataDir, platform::HeadlessOptions headless) {
  if (headless.fontPath.empty()) headless.fontPath = std::string(HYMNAL_RESOURCE_DIR) + "/Fonts/DejaVuSans.ttf";
  platform::EngineOptions options;
  options.resourceDir = HYMNAL_RESOURCE_DIR;
  options.dataDir = dataDir;
  options.adsMode = "test";
  auto engine = std::make_unique<platform::Engine>(platform::MakeHeadlessBackend(headless), options);
  hymnal::GameConfig::ResetToDefaults();
  Nib::Audio::Reset();
  hymnal::PrepareLaunch();
  hymnal::IronSourceManager::Instance()->isTest = true;
  // Set after the reset and the launch steps, so neither can leave another song selected.
  hymnal::GameConfig::SelectingModId = 0;
  return engine;
}

float BattlePlayer::DensestWindow() const {
  const auto& notes = c_->song.bfNotes;
  size_t best = 0, bestCount = 0;
  // Needs notes sorted by time: j then never moves back and one pass is enough. Notes at 0, 4000,
  // 9000 and 12000 give 3 for the first and 3 for the second; only a larger count replaces the
  // best, so the earlier start, 0, is returned.
  for (size_t i = 0, j = 0; i < notes.size(); ++i) {
    while (j < notes.size() && notes[j].time < notes[i].time + WINDOW_MS) ++j;
    if (j - i > bestCount) bestCount = j - i, best = i;
  }
  return notes.empty() ? 0.0f : notes[best].time;
}

void BattlePlayer::SeekTo(platform::Engine& engine, float at) {
  using hymnal::Note;
  while (!c_->startGame) engine.Step();
  const float song = std::max(0.0f, at - 1500.0f);
  hymnal::NoteSpawnController* s = c_->noteSpawnController;
  const auto& notes = c_->song.bfNotes;
  // Skips notes due less than 1425 ms after the new song position. With at = 10000 the song goes
  // to 8500 and spawning resumes at the first note from 9925 on.
  s->noteIdx = static_cast<int>(std::lower_bound(notes.begin(), notes.end(), song + 1425.0f,
                                                 [](const Note& n, float t) { return n.time < t; }) -
                                notes.begin());
  s->songZeroMs = s->laneMs() - song;
  const auto& dad = c_->song.dadNotes;
  c_->dadNoteIdx = static_cast<int>(
      std::lower_bound(dad.begin(), dad.end(), song, [](const Note& n, float t) { return n.time < t; }) -
      dad.begin());
  for (platform::AudioSource* track : {c_->voice, c_->inst}) track->SetTime(song / 1000.0);
  held_ = {};
  down_ = {};
}

void BattlePlayer::Press(platform::Engine& engine) {
  namespace GameUtils = hymnal::GameUtils;
  using hymnal::NoteItemStatus;
  const float line = -(GameUtils::GetScreeHeight() - 95.0f);
  const float step = 2.0f * GameUtils::GetScreeHeight() / GameUtils::TimeToMove / 60.0f;
  for (int lane = 0; lane < 4; ++lane) {
    const size_t i = static_cast<size_t>(lane);
    auto& queue = c_->listNoteItem[i];
    // Lets go on the next call, unless a long note is still first in its lane and being eaten. The
    // comparison with the queue's front comes before held_ is dereferenced, so a note that has
    // left the queue is not read.
    if (down_[i] &&
        !(held_[i] && !queue.empty() && queue.front() == held_[i] && held_[i]->status == NoteItemStatus::EATING)) {
      engine.InjectEvent({platform::InputEventType::KeyUp, LANE_KEYS[lane]});
      down_[i] = false;
      held_[i] = nullptr;
      continue;
    }
    if (down_[i] || queue.empty() || queue.front()->status != NoteItemStatus::CANEAT) continue;
    hymnal::NoteItem* note = queue.front();
    // Half a frame's travel either side picks the nearest frame: with a step of 20, a note 12
    // short waits and is pressed 8 past the line. The small extra absorbs rounding at an exact
    // half.
    if (std::fabs(note->position() - line) <= step / 2.0f + 1e-3f) {
      engine.InjectEvent({platform::InputEventType::KeyDown, LANE_KEYS[lane]});
      down_[i] = true;
      held_[i] = note->type == hymnal::NoteItemType::LONG ? note : nullptr;
    }
  }
}

void StartCrowd(platform::Engine& engine, int copies, int settle) {
  hymnal::VideoCapXX::number = copies;
  engine.LoadScene("VideoCapXX");
  for (int i = 0; i < 3; ++i) engine.Step();
  engine.InjectEvent({platform::InputEventType::KeyDown, platform::Key::Space});
  engine.Step();
  engine.InjectEvent({platform::InputEventType::KeyUp, platform::Key::Space});
  engine.Step();
  for (int i = 0; i < settle; ++i) engine.Step();
}

bool RunFreshCopy(const std::string& filter, const std::map<std::string, std::string>& environment) {
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  const std::string filterArg = "--benchmark_filter=" + filter;
  const pid_t pid = fork();
  if (pid == 0) {
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    // Set only in the child: the benchmarks take the output variable's presence as the sign that
    // they are the measuring copy.
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    execl(self.c_str(), self.c_str(), filterArg.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit skips the exit handlers and stream buffers inherited from
    // the parent, and 127 makes the caller return false.
    _exit(127);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench
