/*
 * Runs the import subcommand: it collects the argument words, hands the file, title and data
 * folder to ImportSong and prints a summary of the song it returns. During the import, a callback
 * feeds a Progress object that shows the stage on stderr, with a percentage on a terminal. That
 * object is closed before the result is reported, so the outcome starts on its own line. The exit
 * code is 0 for a song or help, 2 for refused arguments or a failed import.
 */
#include "app/import_command.h"

#include "import/song_import.h"
#include "platform/engine/engine.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace hymnal {
namespace {

constexpr const char* USAGE =
    "usage: hymnal import FILE [--title T] [--data-dir DIR]\n"
    "  Makes a playable song of the audio file FILE (Ogg, FLAC, WAV or MP3, at least 20 s with a\n"
    "  steady beat): charts at three difficulties from its beats, onsets and melody, stored with\n"
    "  the file in the imported-songs folder of the data folder.\n"
    "  --title T      the song's title (default: the file's name)\n"
    "  --data-dir DIR the data folder (default: the platform's, as the game uses)\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "hymnal import: %s\n%s", problem.c_str(), USAGE);
  return 2;
}

const char* StageName(ImportStage stage) {
  switch (stage) {
    case ImportStage::Decoding: return "decoding";
    case ImportStage::Analysing: return "analysing";
    case ImportStage::Writing: return "writing";
  }
  return "";
}

// One line per stage, updated in place on a terminal; on a pipe each stage's first and last.
class Progress {
 public:
  Progress() : terminal_(isatty(STDERR_FILENO) == 1) {}
  ~Progress() { Finish(); }

  void Show(ImportStage stage, double share) {
    int percent = int(share * 100.0);
    // Repeated reports within one percent stop here, so a terminal line is redrawn only when its
    // text changes.
    if (stage == stage_ && percent == percent_) return;
    if (stage != stage_) Finish();
    if (terminal_) {
      // The carriage return rewrites the current line; the padded %3d keeps its width constant, so
      // no old characters are left behind.
      std::fprintf(stderr, "\rhymnal import: %s %3d%%", StageName(stage), percent);
    } else if (stage != stage_) {
      std::fprintf(stderr, "hymnal import: %s\n", StageName(stage));
    }
    std::fflush(stderr);
    open_ = terminal_;
    stage_ = stage;
    percent_ = percent;
  }

  void Finish() {
    if (open_) std::fputc('\n', stderr);
    open_ = false;
  }

 private:
  bool terminal_;
  bool open_ = false;
  // Together with percent_ at -1 this differs from a first report, so the first Show is not taken
  // for a repeat.
  ImportStage stage_ = ImportStage(-1);
  int percent_ = -1;
};

std::string Clock(double seconds) {
  // Rounds to whole seconds before splitting, so 59.6 becomes 1:00 and not 0:60.
  int s = int(seconds + 0.5);
  return std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
}

}  // namespace

int RunImportCommand(const std::vector<std::string>& args) {
  std::string file, title, dataDir;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    }
    if (a == "--title" || a == "--data-dir") {
      if (i + 1 >= args.size()) return Usage(a + " needs a value");
      (a == "--title" ? title : dataDir) = args[++i];
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return Usage("unknown option " + a);
    } else if (file.empty()) {
      file = a;
    } else {
      return Usage("one file at a time");
    }
  }
  if (file.empty()) return Usage("no audio file given");
  // An empty --data-dir value counts as not given.
  if (dataDir.empty()) dataDir = platform::Engine::DefaultDataDir();

  auto start = std::chrono::steady_clock::now();
  ImportResult result;
  {
    // Leaving this block runs ~Progress, and so Finish, which ends an open terminal line before
    // anything else is printed.
    Progress progress;
    result = ImportSong(file, title, dataDir, [&](ImportStage s, double share) { progress.Show(s, share); });
  }
  if (!result.song) {
    std::fprintf(stderr, "hymnal import: %s: %s\n", file.c_str(), result.error.c_str());
    return 2;
  }
  const ImportedSong& song = *result.song;
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // at() throws when a difficulty is absent, so a returned song must carry all three.
  std::printf("imported \"%s\" (%s, %.1f bpm) in %.1f s: easy %d notes, normal %d, hard %d\n  %s\n",
              song.title.c_str(), Clock(song.seconds).c_str(), song.bpm, took, song.notes.at("easy"),
              song.notes.at("normal"), song.notes.at("hard"), song.folder.c_str());
  return 0;
}

}  // namespace hymnal
