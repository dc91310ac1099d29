#include "import/song_import.h"

#include "charts/song_reader.h"
#include "import/beat_grid.h"
#include "import/chart_builder.h"
#include "import/chart_writer.h"
#include "import/imported_songs.h"
#include "import/song_analysis.h"
#include "import/song_decode.h"
#include "import/song_preview.h"
#include "platform/audio/sound_file.h"
#include "platform/storage/persist_data.h"
#include "platform/util/log.h"

#include <fmt/format.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace hymnal {
namespace fs = std::filesystem;
#ifndef __EMSCRIPTEN__
namespace {

// FNV-1a over the file's bytes: the same file always gets the same folder.
std::string IdOf(const platform::audio::FileData& bytes) {
  uint64_t hash = 1469598103934665603ull;
  std::vector<char> block(1 << 16);
  for (int64_t at = 0, n; (n = bytes.Read(at, block.data(), int64_t(block.size()))) > 0; at += n)
    for (int64_t i = 0; i < n; ++i) hash = (hash ^ uint8_t(block[size_t(i)])) * 1099511628211ull;
  return fmt::format("{:016x}", hash);
}

bool WriteFile(const fs::path& path, const std::string& bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.flush();
  if (!out) {
    error = fmt::format("cannot write {}", path.string());
    return false;
  }
  return true;
}

// Copies the file's bytes from the open file.
bool CopyBytes(const platform::audio::FileData& bytes, const fs::path& to, std::string& error) {
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  std::vector<char> block(1 << 16);
  for (int64_t at = 0, n; (n = bytes.Read(at, block.data(), int64_t(block.size()))) > 0; at += n)
    out.write(block.data(), std::streamsize(n));
  out.flush();
  if (!out) {
    error = fmt::format("cannot write {}", to.string());
    return false;
  }
  return true;
}

std::string StemOf(const std::string& file) { return fs::path(file).stem().string(); }

// To the millisecond (of seconds) or the thousandth (of beats a minute).
double Rounded(double value) { return std::round(value * 1000.0) / 1000.0; }

}  // namespace
#endif

std::string CleanTitle(const std::string& title) {
  // Whole UTF-8 characters only (a file name may hold any bytes; the JSON of the charts and
  // the list takes only text), no control characters.
  std::string out;
  for (size_t i = 0; i < title.size();) {
    const auto c = uint8_t(title[i]);
    size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    bool whole = length > 0 && i + length <= title.size() && !(length == 2 && c < 0xC2) && !(c > 0xF4);
    for (size_t k = 1; whole && k < length; ++k) whole = (uint8_t(title[i + k]) & 0xC0) == 0x80;
    if (whole && length == 3) {
      const auto c1 = uint8_t(title[i + 1]);
      whole = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0);  // overlong, surrogates
    }
    if (whole && length == 4) {
      const auto c1 = uint8_t(title[i + 1]);
      whole = !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);  // overlong, past U+10FFFF
    }
    if (!whole) {
      ++i;
      continue;
    }
    if (length > 1 || (c >= 0x20 && c != 0x7F)) {
      if (out.size() + length > MAX_TITLE_BYTES) break;
      out.append(title, i, length);
    }
    i += length;
  }
  size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return "Untitled";
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

ImportResult ImportSong(const std::string& file, const std::string& title, const std::string& dataDir,
                        const std::function<void(ImportStage, double)>& progress) {
#ifdef __EMSCRIPTEN__
  // aubio, which hears the beats, onsets and melody, is not built for the browser.
  (void)file, (void)title, (void)dataDir, (void)progress;
  return {std::nullopt, "adding a song is not in the browser build"};
#else
  auto report = [&](ImportStage stage, double share) {
    if (progress) progress(stage, share);
  };
  ImportResult result;
  std::string error;

  report(ImportStage::Decoding, 0.0);
  // One open file for decoding, naming and copying: the bytes stored are the bytes analysed.
  auto bytes = platform::audio::FileData::Open(file, error);
  if (!bytes) {
    result.error = "cannot be read: " + error;
    return result;
  }
  auto decoded = DecodeSong(bytes, error, [&](double share) { report(ImportStage::Decoding, share); });
  if (!decoded) {
    result.error = "cannot be read: " + error;
    return result;
  }
  if (decoded->Seconds() < MIN_SONG_SECONDS) {
    result.error = fmt::format("the song is {:.1f} s long; a song needs at least {:.0f} s", decoded->Seconds(),
                               MIN_SONG_SECONDS);
    return result;
  }

  report(ImportStage::Analysing, 0.0);
  SongAnalysis analysis = AnalyseSong(decoded->mono, decoded->sampleRate,
                                      [&](double share) { report(ImportStage::Analysing, share); });
  decoded->mono = {};
  auto grid = FindBeatGrid(analysis.beats, analysis.onsets, 0.0, analysis.duration);
  if (!grid) {
    result.error = "no steady beat found in it";
    return result;
  }

  report(ImportStage::Writing, 0.0);
  ImportedSong song;
  song.id = IdOf(*bytes);
  song.title = CleanTitle(title.empty() ? StemOf(file) : title);
  song.seconds = analysis.duration;
  song.bpm = grid->bpm;

  const fs::path root = fs::path(dataDir) / IMPORTED_FOLDER;
  const fs::path staging = root / fmt::format(".{}.{}.part", song.id, getpid());
  const fs::path target = root / song.id;
  std::error_code ec;
  fs::remove_all(staging, ec);
  fs::create_directories(staging, ec);
  if (ec) {
    result.error = fmt::format("cannot make {}: {}", staging.string(), ec.message());
    return result;
  }
  auto fail = [&](std::string why) {
    fs::remove_all(staging, ec);
    result.error = std::move(why);
    return result;
  };

  nlohmann::json counts = nlohmann::json::object();
  SongPreview preview;
  int done = 0;
  for (Difficulty d : DIFFICULTIES) {
    BuiltChart chart = BuildChart(analysis, *grid, d, SongReader::PLAYER_TIME_LIMIT);
    std::string text = ChartText(chart, song.title);
    if (std::string why = CheckChartText(text, chart); !why.empty())
      return fail(fmt::format("the {} chart does not read back: {}", DifficultyName(d), why));
    if (!WriteFile(staging / (std::string(DifficultyName(d)) + ".json"), text, error)) return fail(error);
    song.notes[std::string(DifficultyName(d))] = int(chart.notes.size());
    if (d == Difficulty::Hard) preview = BusiestBars(chart, song.seconds);  // every onset is in it
    counts[std::string(DifficultyName(d))] = chart.notes.size();
    report(ImportStage::Writing, ++done / 4.0);
  }
  const std::string songFile = "song." + decoded->extension;
  if (!CopyBytes(*bytes, staging / songFile, error)) return fail(error);
  nlohmann::json info = {{"title", song.title},      {"seconds", Rounded(song.seconds)},
                         {"bpm", Rounded(song.bpm)}, {"file", songFile},
                         {"notes", counts},          {"preview", {Rounded(preview.start), Rounded(preview.end)}}};
  if (!WriteFile(staging / "song.json", info.dump(2) + "\n", error)) return fail(error);

  // The finished folder replaces an earlier import of the same file, which stays until then.
  const fs::path earlier = root / fmt::format(".{}.{}.old", song.id, getpid());
  fs::remove_all(earlier, ec);
  const bool replacing = fs::exists(target, ec);
  if (replacing) fs::rename(target, earlier, ec);
  if (!ec) fs::rename(staging, target, ec);
  if (ec) {
    std::error_code back;
    if (replacing && !fs::exists(target, back)) fs::rename(earlier, target, back);
    return fail(fmt::format("cannot move the song into {}: {}", target.string(), ec.message()));
  }
  fs::remove_all(earlier, ec);
  // Unlisted folders are shown after the listed ones, so a list that cannot be written costs
  // only the song's place in the order.
  if (!AddToImportedList(dataDir, song.id, error)) platform::Log::Warn("import", "{}", error);
  platform::PersistData();  // the song's folder, whether or not the list took it
  report(ImportStage::Writing, 1.0);
  song.folder = target.string();
  result.song = std::move(song);
  return result;
#endif
}

}  // namespace hymnal
