#include "app/monkey_run.h"

#include "shell/scene_loader.h"

namespace hymnal {

platform::MonkeyOptions GameMonkeyOptions(const CommandLine& c) {
  platform::MonkeyOptions m;
  m.seconds = c.monkey.value_or(0.0);
  m.seed = c.seed.value_or(1);
  m.laneScenes = {"PlayScene", "BattleScene", "VideoCap"};
  // The player never confirms quitting: the run lasts its length.
  m.guards = {{.popup = "popupQuit", .button = "btnOk", .keys = {platform::Key::Return}}};
  m.backButtons = {"btnBack", "btnClose", "btnCancel"};
  m.favouredButtons = {"btnPlay", "btnBattle"};
  m.openScene = [](const std::string& name) {
    SceneLoader* loader = SceneLoader::instance();
    if (!loader || loader->isLoading) return false;
    loader->LoadScene(name);
    return true;
  };
  m.homeScene = "SelectMod";
  // The capture scenes have no way in for a player; the switcher opens them now and then.
  m.excursions = {"VideoCap", "VideoCapXX"};
  m.csvPath = c.monkeyLog;
  m.actionsPath = c.monkeyScript;
  return m;
}

}  // namespace hymnal
