// Character resources: for every figure key a sprite sheet of its poses
// ("Prefabs/Characters/Sheets/" + key), an animation set and a template at
// "Prefabs/Characters/" + key; the crowd capture's "Characters/" + key templates for the
// opponents of mods 0-4 and "Boyfriend" share those sets.
//
// States: "idle" (a looping bob), "0".."3" (sing left, down, up, right), "4" (a fifth pose,
// both arms up), "0 bf".."3 bf" (the same lanes with a fierce face and a glow).
#include <string>
#include <vector>

#include "catalogue.h"
#include "figures.h"
#include "tasks.h"

namespace assetgen {
namespace {

// The pose of a lane at full strength; frames ease from it towards a softer hold.
Pose LanePose(int lane) {
  Pose p;
  switch (lane) {
    case 0:
      p.lean = -13;
      p.dx = -16;
      p.armL = 100;
      p.armR = 35;
      p.mouth = 0.8;
      break;
    case 1:
      p.squash = 0.88;
      p.dy = 12;
      p.armL = 45;
      p.armR = 50;
      p.mouth = 0.6;
      p.eyes = 0.6;
      break;
    case 2:
      p.squash = 1.07;
      p.dy = -12;
      p.armL = 168;
      p.armR = 40;
      p.mouth = 1.0;
      break;
    case 3:
      p.lean = 13;
      p.dx = 16;
      p.armL = 30;
      p.armR = 100;
      p.mouth = 0.8;
      break;
    default:
      p.squash = 1.04;
      p.dy = -6;
      p.armL = 145;
      p.armR = 145;
      p.mouth = 1.0;
      p.sparkle = true;
      break;
  }
  return p;
}

Pose Ease(const Pose& rest, const Pose& hit, double t) {
  Pose p = hit;
  auto lerp = [t](double a, double b) { return b + (a - b) * t; };
  p.lean = lerp(rest.lean, hit.lean);
  p.squash = lerp(rest.squash, hit.squash);
  p.dx = lerp(rest.dx, hit.dx);
  p.dy = lerp(rest.dy, hit.dy);
  p.armL = lerp(rest.armL, hit.armL);
  p.armR = lerp(rest.armR, hit.armR);
  p.mouth = lerp(rest.mouth, hit.mouth);
  return p;
}

struct StateDef {
  std::string name;
  std::vector<Pose> frames;
  double fps;
  bool loop;
};

std::vector<StateDef> States() {
  std::vector<StateDef> states;
  Pose rest;
  StateDef idle{"idle", {}, 8, true};
  const double bob[4] = {0, 3, 6, 3};
  for (double b : bob) {
    Pose p = rest;
    p.dy = b;
    p.squash = 1 - b * 0.004;
    p.armL = 18 + b;
    p.armR = 22 + b;
    idle.frames.push_back(p);
  }
  states.push_back(idle);
  const double settle[3] = {0, 0.2, 0.3};  // how far each frame has eased back
  for (int lane = 0; lane <= 4; ++lane) {
    StateDef st{std::to_string(lane), {}, 24, false};
    for (double t : settle) st.frames.push_back(Ease(rest, LanePose(lane), t));
    states.push_back(st);
  }
  for (int lane = 0; lane < 4; ++lane) {
    StateDef st{std::to_string(lane) + " bf", {}, 24, false};
    for (double t : settle) {
      Pose p = Ease(rest, LanePose(lane), t);
      p.fierce = true;
      p.eyes = 0.7;
      st.frames.push_back(p);
    }
    states.push_back(st);
  }
  return states;
}

std::string FramePath(const std::string& key) { return "Prefabs/Characters/Sheets/" + key; }
std::string SetPath(const std::string& key) {
  return key == "Boyfriend" ? "Characters/Boyfriend" : "Prefabs/Characters/" + key;
}

nlohmann::json FigureTemplate(const std::string& key, const std::string& firstFrame) {
  return {{"name", key},
          {"position", {0, 0, 0}},
          {"sprite", {{"sprite", firstFrame}, {"color", {1, 1, 1, 1}}, {"order", 10}}},
          {"animator", {{"set", SetPath(key)}, {"state", "idle"}}}};
}

void WriteFigure(Output& out, const std::string& key) {
  FigureSpec spec = FigureOf(key);
  SheetBuilder sheet(FramePath(key), 2048);
  sheet.Trimmed();
  std::vector<AnimState> anim;
  for (const auto& st : States()) {
    AnimState a{st.name, st.fps, st.loop, {}};
    for (size_t i = 0; i < st.frames.size(); ++i) {
      auto c = std::make_unique<Canvas>(FIGURE_W, FIGURE_H);
      DrawFigure(c->cr(), spec, st.frames[i]);
      std::string name = st.name + "_" + std::to_string(i);
      for (auto& ch : name)
        if (ch == ' ') ch = '_';
      a.frames.push_back(sheet.Ref(name));
      // Pivot at the feet: the figure stands on its holder's position.
      sheet.Add(name, std::move(c), 0.5, 14.0 / FIGURE_H);
    }
    anim.push_back(a);
  }
  std::string first = anim.front().frames.front();
  sheet.Write(out);
  WriteAnimationSet(out, SetPath(key), "idle", anim);
  WriteTemplate(out, SetPath(key), FigureTemplate(key, first));
}

}  // namespace

void AddCharacterTasks(TaskList& tasks) {
  for (const auto& key : AllFigureKeys()) {
    tasks.push_back({"characters", "figure " + key, 6, [key](Output& out) {
                       WriteFigure(out, key);
                       // The crowd capture loads the first five opponents from "Characters/".
                       for (int i = 0; i < 5; ++i)
                         if (Mods()[size_t(i)].dadKey == key)
                           WriteTemplate(out, "Characters/" + key,
                                         FigureTemplate(key, FramePath(key) + "#idle_0"));
                     }});
  }
}

}  // namespace assetgen
