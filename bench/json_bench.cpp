// JSON node reader: parse a chart of 5,000 notes and read every note the way the chart readers
// do (by key and by position). Target: parse + walk ≤ 0.4 ms.
#include "platform/util/float_text.h"
#include "platform/util/json.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <string>

namespace {

constexpr int NOTE_COUNT = 5000;
constexpr int NOTES_PER_SECTION = 16;

// Shortest text that reads back as v, as a JSON writer puts it.
std::string Number(double v) {
  char buf[32];
  auto [end, err] = platform::FloatText::ToChars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

// A chart shaped like the game's at 150 bpm (a 16th step is 100 ms): sections of 16 notes,
// every third note off the grid on a triplet (times such as 1233.3333333333333), a sustain on
// every fifth note, alternating sides, a tag on every 50th note.
std::string MakeChart() {
  std::string text = R"({"song":{"song":"x","bpm":150,"speed":2,"notes":[)";
  int note = 0;
  for (int section = 0; note < NOTE_COUNT; ++section) {
    if (section > 0) text += ',';
    text += R"({"mustHitSection":)";
    text += section % 2 ? "true" : "false";
    text += R"(,"lengthInSteps":16,"sectionNotes":[)";
    for (int i = 0; i < NOTES_PER_SECTION && note < NOTE_COUNT; ++i, ++note) {
      if (i > 0) text += ',';
      double time = note * 100.0 + (note % 3 == 0 ? 100.0 / 3.0 : 0.0);
      text += '[' + Number(time) + ',' + std::to_string(note % 8) + ',' + (note % 5 == 0 ? "400" : "0");
      if (note % 50 == 0) text += ",\"Alt Animation\"";
      text += ']';
    }
    text += "]}";
  }
  text += "]}}";
  return text;
}

void BM_JsonParseAndWalkChart(benchmark::State& state) {
  const std::string chart = MakeChart();
  for (auto _ : state) {
    std::string error;
    auto doc = platform::JsonDocument::Parse(chart, &error);
    platform::JsonNode song = doc->Root()["song"];
    platform::JsonNode notes = song["notes"];
    double sum = song["bpm"].AsFloat();
    int tags = static_cast<int>(song["song"].AsString().size());
    for (size_t s = 0; s < notes.Count(); ++s) {
      platform::JsonNode section = notes[s];
      bool mustHit = section["mustHitSection"].AsBool();
      platform::JsonNode sectionNotes = section["sectionNotes"];
      for (size_t n = 0; n < sectionNotes.Count(); ++n) {
        platform::JsonNode entry = sectionNotes[n];
        sum += entry[0].AsFloat() + static_cast<float>(entry[1].AsInt() + mustHit) + entry[2].AsFloat();
        if (entry[3].IsString()) tags += static_cast<int>(entry[3].AsString().size());
      }
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(tags);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * chart.size()));
  state.counters["chart_bytes"] = static_cast<double>(chart.size());
}
BENCHMARK(BM_JsonParseAndWalkChart)->Unit(benchmark::kMicrosecond);

void BM_JsonParseChart(benchmark::State& state) {
  const std::string chart = MakeChart();
  for (auto _ : state) {
    auto doc = platform::JsonDocument::Parse(chart, nullptr);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * chart.size()));
}
BENCHMARK(BM_JsonParseChart)->Unit(benchmark::kMicrosecond);

// The same parse and walk straight on simdjson's DOM: the floor the node reader is held to.
void BM_SimdjsonDomParseAndWalk(benchmark::State& state) {
  const std::string chart = MakeChart();
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root = parser.parse(chart);
    simdjson::dom::object song = root["song"];
    double sum = double(song["bpm"]);
    for (simdjson::dom::object section : simdjson::dom::array(song["notes"])) {
      bool mustHit = bool(section["mustHitSection"]);
      for (simdjson::dom::array entry : simdjson::dom::array(section["sectionNotes"])) {
        size_t i = 0;
        for (simdjson::dom::element v : entry) {
          if (i == 0 || i == 2) sum += double(v);
          if (i == 1) sum += double(int64_t(v) + mustHit);
          ++i;
        }
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * chart.size()));
}
BENCHMARK(BM_SimdjsonDomParseAndWalk)->Unit(benchmark::kMicrosecond);

}  // namespace
