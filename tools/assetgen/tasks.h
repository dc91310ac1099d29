// A unit of generation work. Every module adds its tasks to one list; main runs them on a
// pool of threads, the costliest first, so the long songs start at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "output.h"

namespace assetgen {

struct Task {
  std::string group;  // selectable with --only (charts, songs, voices, sfx, ...)
  std::string name;   // for error messages
  double cost = 1;    // rough relative run time; larger runs earlier
  std::function<void(Output&)> run;
};

using TaskList = std::vector<Task>;

void AddChartTasks(TaskList& tasks);
void AddSongTasks(TaskList& tasks);
void AddVoiceTasks(TaskList& tasks);
void AddSfxTasks(TaskList& tasks);
void AddCharacterTasks(TaskList& tasks);
void AddBackgroundTasks(TaskList& tasks);
void AddSkinTasks(TaskList& tasks);
void AddBattleArtTasks(TaskList& tasks);
void AddEffectTasks(TaskList& tasks);
void AddIconTasks(TaskList& tasks);
void AddUiTasks(TaskList& tasks);
void AddSettingsTasks(TaskList& tasks);
void AddFontTasks(TaskList& tasks);

// Runs after every other task: reads the written art back and lays it out for review.
void WriteContactSheet(Output& out);

}  // namespace assetgen
