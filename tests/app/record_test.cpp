// --record to a video: what ffprobe and ffmpeg read back from the file the program wrote.
#include "app/program_dir_test.h"
#include "app/program_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {
namespace fs = std::filesystem;

RunResult Shell(const std::string& command) { return RunCommand(command); }

// Bytes a command writes to stdout (its errors dropped).
std::string Bytes(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  pclose(pipe);
  return out;
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// One value ffprobe reports for a stream ("v:0", "a:0"), e.g. "start_time".
double Probe(const fs::path& file, const std::string& stream, const std::string& entry) {
  const std::string text = Bytes("ffprobe -v error -select_streams " + stream + " -show_entries stream=" + entry +
                                 " -of csv=p=0 " + Quote(file));
  return text.empty() ? NAN : std::atof(text.c_str());
}

std::vector<float> DecodedAudio(const fs::path& file) {
  const std::string bytes = Bytes("ffmpeg -v error -i " + Quote(file) + " -map 0:a -f f32le -ac 1 -ar 48000 -");
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

// The colour of one pixel (x, y from the top left) in every decoded frame, with each frame's own
// timestamp kept (no frames repeated or dropped to a constant rate).
std::vector<std::array<uint8_t, 3>> PixelTrack(const fs::path& file, int x, int y) {
  const std::string bytes = Bytes("ffmpeg -v error -i " + Quote(file) +
                                  " -map 0:v -fps_mode passthrough -vf crop=2:2:" + std::to_string(x) + ":" +
                                  std::to_string(y) + ",scale=1:1 -f rawvideo -pix_fmt rgb24 -");
  std::vector<std::array<uint8_t, 3>> track(bytes.size() / 3);
  std::memcpy(track.data(), bytes.data(), track.size() * 3);
  return track;
}

class RecordTest : public ProgramDirTest {
 protected:
  void SetUp() override {
    ProgramDirTest::SetUp();
    if (Shell("command -v ffmpeg && command -v ffprobe").code != 0) GTEST_SKIP() << "ffmpeg is not installed";
  }
  // The engine demo for `seconds`, with the first lane's pad tapped at 1 s.
  RunResult Record(const fs::path& file, const std::string& extra, double seconds = 3.0) {
    const std::string script = Write("tap.txt", "1.0 key down A\n1.1 key up A\n");
    return Shell(std::string("'") + HYMNAL_BINARY + "' --headless --scene Demo --seed 7 --data-dir " +
                 Quote(dir / "data") + " --script " + Quote(script) + " --seconds " + std::to_string(seconds) +
                 " --record " + Quote(file) + " " + extra);
  }
};

// A tap on a pad scales it up and plays its tone in the same frame: the first frame that shows the
// pad past its resting edge and the first loud sample must be within one video frame of each
// other, on the file's own timeline (each stream's start time counted).
TEST_F(RecordTest, ThreeSecondsPlayWithTheTapsPictureAndSoundTogether) {
  struct Case {
    const char* name;
    const char* extra;
    int fps, width, height;
  } cases[] = {
      {"out.mp4", "", 30, 1080, 1920},
      {"out.mkv", "--record-fps 60", 60, 1080, 1920},
      {"out.webm", "--record-size 540x960", 30, 540, 960},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / c.name;
    RunResult run = Record(file, c.extra);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(Probe(file, "v:0", "width"), c.width);
    EXPECT_EQ(Probe(file, "v:0", "height"), c.height);
    const std::string frames = Bytes(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=nb_read_frames -of csv=p=0 " +
        Quote(file));
    EXPECT_EQ(std::atoi(frames.c_str()), 3 * c.fps);
    const double duration =
        std::atof(Bytes("ffprobe -v error -show_entries format=duration -of csv=p=0 " + Quote(file)).c_str());
    EXPECT_NEAR(duration, 3.0, 0.1);

    const std::vector<float> audio = DecodedAudio(file);
    EXPECT_NEAR(audio.size() / 48000.0, 3.0, 0.1);
    size_t onset = 0;
    while (onset < audio.size() && std::fabs(audio[onset]) < 0.02f) ++onset;
    ASSERT_LT(onset, audio.size()) << "the recording is silent";

    // Just inside the first pad's scaled-up left edge, outside its resting one.
    const auto track = PixelTrack(file, 50 * c.width / 1080, 1260 * c.height / 1920);
    ASSERT_GT(track.size(), 0u);
    size_t flash = 0;
    auto differs = [&](size_t i) {
      int d = 0;
      for (int k = 0; k < 3; ++k) d += std::abs(track[i][k] - track[0][k]);
      return d > 60;
    };
    while (flash < track.size() && !differs(flash)) ++flash;
    ASSERT_LT(flash, track.size()) << "the pad never lights";

    const double pictureAt = static_cast<double>(flash) / c.fps + Probe(file, "v:0", "start_time");
    const double soundAt = static_cast<double>(onset) / 48000.0 + Probe(file, "a:0", "start_time");
    EXPECT_NEAR(pictureAt, 1.0, 1.5 / c.fps);
    EXPECT_NEAR(soundAt, pictureAt, 1.0 / c.fps);
  }
}

TEST_F(RecordTest, OneScriptAndSeedGiveTheSameDecodedFramesAndAudio) {
  std::string md5[2];
  for (int i = 0; i < 2; ++i) {
    const fs::path file = dir / ("run" + std::to_string(i) + ".mp4");
    RunResult run = Record(file, "--record-size 540x960", 2.0);
    ASSERT_EQ(run.code, 0) << run.output;
    md5[i] = Bytes("ffmpeg -v error -i " + Quote(file) + " -f framemd5 -");
  }
  EXPECT_NE(md5[0].find("0,"), std::string::npos);
  EXPECT_NE(md5[0].find("1,"), std::string::npos);
  EXPECT_EQ(md5[0], md5[1]);
}

// The program and its ffmpeg are killed together partway: what was written up to the last
// second still decodes.
TEST_F(RecordTest, AKilledRecordingStillPlays) {
  const fs::path file = dir / "cut.mp4";
  const std::string script = Write("tap.txt", "");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setpgid(0, 0);
    const std::string data = (dir / "data").string(), out = file.string();
    execl(HYMNAL_BINARY, HYMNAL_BINARY, "--headless", "--scene", "Demo", "--seconds", "600", "--record-size",
          "540x960", "--data-dir", data.c_str(), "--record", out.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(pid, pid);
  // Until a few seconds of video are in the file.
  for (int i = 0; i < 300 && !(fs::exists(file) && fs::file_size(file) > 200000); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  kill(-pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  RunResult decode = Shell("ffmpeg -v fatal -i " + Quote(file) + " -f null -");
  EXPECT_EQ(decode.code, 0) << decode.output;
  const std::string frames = Bytes(
      "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
      "stream=nb_read_frames -of csv=p=0 " +
      Quote(file));
  EXPECT_GE(std::atoi(frames.c_str()), 30);
  EXPECT_GT(DecodedAudio(file).size(), 48000u);
}

// Refused before the run starts: one line saying why, a non-zero exit, no file left behind.
TEST_F(RecordTest, ARecordingThatCannotBeMadeStopsBeforeTheRun) {
  struct Case {
    std::string env, record, expect;
  } cases[] = {
      {"PATH=/nonexistent", (dir / "a.mp4").string(), "ffmpeg"},
      {"", (dir / "missing" / "a.mp4").string(), "cannot write"},
      {"", (dir / "a.avi").string(), ".mp4, .mkv, .webm or .wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record + " " + c.env);
    RunResult run = Shell(c.env + " '" + HYMNAL_BINARY + "' --headless --scene Demo --frames 5 --data-dir " +
                          Quote(dir / "data") + " --record " + Quote(c.record));
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.output.find(c.expect), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_FALSE(fs::exists(c.record));
  }
  RunResult odd = Shell(std::string("'") + HYMNAL_BINARY + "' --headless --record-size 541x960 --record x.mp4");
  EXPECT_NE(odd.code, 0);
  EXPECT_NE(odd.output.find("even"), std::string::npos) << odd.output;
}

// An ffmpeg that quits partway: the game goes on to its end and exits non-zero, saying why.
TEST_F(RecordTest, AnEncoderThatQuitsFailsTheRun) {
  fs::create_directories(dir / "bin");
  const std::string fake = Write("bin/ffmpeg", "#!/bin/sh\nexit 1\n");
  fs::permissions(fake, fs::perms::owner_all);
  RunResult run = Shell("PATH=" + Quote(dir / "bin") + ":$PATH '" + HYMNAL_BINARY +
                        "' --headless --scene Demo --frames 20 --data-dir " + Quote(dir / "data") + " --record " +
                        Quote(dir / "a.mp4"));
  EXPECT_EQ(run.code, 1) << run.output;
  EXPECT_NE(run.output.find("the recording stopped"), std::string::npos) << run.output;
}

}  // namespace
