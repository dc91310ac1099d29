#include "shell/skin_animations.h"

#include "charts/song_resources.h"
#include "platform/resources/resources.h"
#include "platform/util/json.h"
#include "platform/util/log.h"

#include <algorithm>
#include <cstdio>

namespace hymnal::SkinAnimations {
namespace {

// Levels of a state copied in full: the state, its members, the elements of its frame list.
// An animation set reads nothing deeper, so deeper containers are copied empty and the copy
// never goes further down, however deep the file nests.
constexpr int STATE_LEVELS = 3;

void WriteString(std::string_view text, std::string& out) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;  // the parser checked the UTF-8
    }
  }
  out += '"';
}

// JSON text of node down to `levels` levels of containers.
void Write(const platform::JsonNode& node, int levels, std::string& out) {
  if (node.IsObject() || node.IsArray()) {
    const bool object = node.IsObject();
    out += object ? '{' : '[';
    for (size_t i = 0; levels > 1 && i < node.Count(); ++i) {
      if (i > 0) out += ',';
      if (object) {
        WriteString(node.KeyAt(i), out);
        out += ':';
      }
      Write(node.At(i), levels - 1, out);
    }
    out += object ? '}' : ']';
  } else if (node.IsString()) {
    WriteString(node.AsString(), out);
  } else if (node.IsNumber() || node.IsBool()) {
    out += node.AsString();  // the shortest text that reads back as the same value
  } else {
    out += "null";
  }
}

}  // namespace

std::shared_ptr<const platform::AnimationSet> StatesOf(const std::string& setPath,
                                                       const std::vector<std::string>& names) {
  platform::Resources& resources = platform::Resources::Get();
  // The set's own file (NAME.anim.json) as text: its states are picked before any frame loads.
  std::shared_ptr<const std::string> text = resources.LoadText(setPath + ".anim");
  if (!text) return nullptr;
  std::string why;
  std::shared_ptr<platform::JsonDocument> all = platform::JsonDocument::Parse(*text, &why);
  if (!all || !all->Root().IsObject() || !all->Root()["states"].IsArray()) {
    platform::Log::Error("skins", "{}: not an animation set{}", setPath, all ? "" : " (" + why + ")");
    return nullptr;
  }
  std::string some = "{\"states\":[";
  std::string first;
  for (const platform::JsonNode& state : all->Root()["states"]) {
    if (!state["name"].IsString()) continue;
    const std::string name = state["name"].AsString();
    if (std::find(names.begin(), names.end(), name) == names.end()) continue;
    if (first.empty()) {
      first = name;
    } else {
      some += ',';
    }
    Write(state, STATE_LEVELS, some);
  }
  some += ']';
  if (!first.empty()) {
    some += ",\"default\":";
    WriteString(first, some);
  }
  some += '}';
  std::shared_ptr<platform::JsonDocument> document = platform::JsonDocument::Parse(some, &why);
  if (!document) return nullptr;
  return platform::AnimationSet::FromJson(document->Root(), setPath, resources);
}

std::shared_ptr<const platform::AnimationSet> NoteSkin(int skin) {
  std::vector<std::string> names;
  for (int lane = 0; lane < 4; ++lane) {
    const std::string state = "Note" + std::to_string(skin) + " " + std::to_string(lane);
    names.push_back(state);
    names.push_back(state + " click");
  }
  return StatesOf(SongResources::NOTE_SKIN_TEMPLATE, names);
}

std::shared_ptr<const platform::AnimationSet> Effect(int effect) {
  std::vector<std::string> names;
  for (int lane = 0; lane < 4; ++lane)
    names.push_back("effect" + std::to_string(effect) + " " + std::to_string(lane));
  return StatesOf(SongResources::EFFECT_TEMPLATE, names);
}

}  // namespace hymnal::SkinAnimations
