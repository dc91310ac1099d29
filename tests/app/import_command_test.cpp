// `hymnal import FILE`: a file it cannot make a song of is refused with one line naming the
// file and the reason, and nothing is written into the data folder.
#include "app/program_dir_test.h"
#include "app/program_run.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct ImportRun {
  int code = -1;
  std::string lastLine;  // of stdout and stderr
};

ImportRun Import(const std::string& file, const std::string& dataDir) {
  RunResult ran = RunHymnal("import '" + file + "' --data-dir '" + dataDir + "'");
  ImportRun run;
  run.code = ran.code;
  std::string& output = ran.output;
  if (!output.empty() && output.back() == '\n') output.pop_back();
  run.lastLine = output.substr(output.rfind('\n') + 1);
  return run;
}

// A mono 44.1 kHz WAV of a steady tone: no onset, so no beat.
void WriteTone(const std::string& path, double seconds) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr);
  std::vector<float> samples(size_t(seconds * 44100));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.3f * float(std::sin(2 * M_PI * 440.0 * double(i) / 44100));
  sf_writef_float(f, samples.data(), sf_count_t(samples.size()));
  sf_close(f);
}

class ImportCommandTest : public ProgramDirTest {};

TEST_F(ImportCommandTest, RefusesWhatIsNoSongWithOneLine) {
  WriteTone((dir / "short.wav").string(), 5.0);
  WriteTone((dir / "tone.wav").string(), 30.0);
  const std::string text = Write("notes.ogg", "not a sound file\n");
  std::filesystem::create_directory(dir / "folder");
  const std::pair<std::string, std::string> cases[] = {
      {(dir / "missing.wav").string(), "cannot be read: does not exist"},
      {(dir / "folder").string(), "cannot be read: is a folder"},
      {text, "cannot be read: not an Ogg, FLAC, WAV or MP3 file"},
      {(dir / "short.wav").string(), "the song is 5.0 s long; a song needs at least 20 s"},
      {(dir / "tone.wav").string(), "no steady beat found in it"},
  };
  const std::string data = (dir / "data").string();
  for (const auto& [file, reason] : cases) {
    SCOPED_TRACE(file);
    ImportRun run = Import(file, data);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.lastLine, "hymnal import: " + file + ": " + reason);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "imported"));
}

}  // namespace
