// Writes the charts: the three songs under Prefabs/Data, and for the crowd capture one
// excerpt per colour mod ("Musics/" + mod key for mods 0-4, "Prefabs/Data/" + mod key after).
#include "charts.h"

#include <cmath>

#include "arrangement.h"
#include "catalogue.h"
#include "chart_rows.h"
#include "tasks.h"

namespace assetgen {

double RoundMs(double ms) { return std::round(ms * 1000.0) / 1000.0; }

double SustainMs(const Arrangement& arr, const ArrNote& n) {
  if (!n.sustain) return 0;
  return RoundMs(arr.Seconds(n.beats - 0.25) * 1000.0);
}

nlohmann::json ChartJson(const Arrangement& arr) {
  using nlohmann::json;
  json sections = json::array();
  for (const auto& sec : arr.sections) {
    // Opponent-only sections are not must-hit, so the opponent owns lanes 0-3; player-only and
    // duet sections are must-hit: the player on 0-3 (8-11 in some bars), the opponent on 4-7.
    bool mustHit = sec.kind == SectionKind::Bf || sec.kind == SectionKind::Mixed;
    bool highBank = sec.kind == SectionKind::Bf && sec.bar % 10 == 3;
    json notes = json::array();
    for (const auto& n : sec.notes) {
      int lane = n.lane;
      if (sec.kind == SectionKind::Mixed && n.side == Side::Dad) lane += 4;
      if (highBank) lane += 8;
      json e = json::array({RoundMs(arr.Seconds(n.beat) * 1000.0), lane, SustainMs(arr, n)});
      if (n.hurt)
        e.push_back("Hurt Note");
      else if (!n.swapTo.empty())
        e.push_back(n.swapTo);
      notes.push_back(e);
    }
    for (double b : sec.events)
      notes.push_back(json::array({RoundMs(arr.Seconds(b) * 1000.0), -1, 0, "Camera Zoom"}));
    json s = {{"sectionNotes", notes},
              {"mustHitSection", mustHit},
              {"lengthInSteps", 16 * sec.bars},
              {"typeOfSection", 0}};
    if (sec.bar % 2 == 0) s["bpm"] = arr.bpm;  // a section tempo equal to the song's
    sections.push_back(s);
  }
  return {{"song",
           {{"song", arr.title},
            {"bpm", arr.bpm},
            {"speed", 2.2},
            {"needsVoices", true},
            {"player1", arr.bfVoice},
            {"player2", arr.dadVoice},
            {"notes", sections}}}};
}

void AddChartTasks(TaskList& tasks) {
  for (const auto& key : SongKeys()) {
    tasks.push_back({"charts", "chart " + key, 2, [key](Output& out) {
                       const Arrangement& arr = GetArrangement(key);
                       nlohmann::json chart = ChartJson(arr);
                       bool hymn = key != "stray echo";
                       ValidateChart(key, chart, hymn ? 202 : 8, hymn ? 108 : 1);
                       out.WriteJson("Prefabs/Data/" + key + ".json", chart);
                       out.Add("Prefabs/Data/" + key, "text", "Prefabs/Data/" + key + ".json");
                     }});
  }
  for (const auto& ex : CaptureExcerpts()) {
    tasks.push_back({"charts", "capture chart " + ex.modKey, 1, [ex](Output& out) {
                       Arrangement arr = BuildExcerpt(ex);
                       nlohmann::json chart = ChartJson(arr);
                       ValidateChart(ex.modKey, chart, 1, 0);
                       bool early = ModIndex(ex.modKey) < 5;
                       std::string path = (early ? "Musics/" : "Prefabs/Data/") + ex.modKey;
                       out.WriteJson(path + ".json", chart);
                       out.Add(path, "text", path + ".json");
                     }});
  }
}

}  // namespace assetgen
