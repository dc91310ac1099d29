// The recorder's own conversion to yuv420p, and its writer thread: every picture handed over
// reaches the file once, in order, whichever side converts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/recorder/video_recorder.h"
#include "platform/backend/recorder/yuv420.h"

namespace platform {
namespace {

std::vector<uint8_t> Picture(int width, int height, std::array<uint8_t, 4> rgba) {
  std::vector<uint8_t> p(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0; i < p.size(); ++i) p[i] = rgba[i % 4];
  return p;
}

// Flat pictures give the matrix itself (the values ffmpeg's BT.601 conversion gives, within one
// step of rounding); alpha plays no part.
TEST(Yuv420, FlatColoursGiveTheLimitedRangeBt601Values) {
  struct Row {
    std::array<uint8_t, 4> rgba;
    std::array<int, 3> yuv;
  } rows[] = {
      {{0, 0, 0, 255}, {16, 128, 128}},      {{255, 255, 255, 255}, {235, 128, 128}},
      {{255, 0, 0, 255}, {81, 90, 240}},     {{0, 255, 0, 255}, {145, 54, 34}},
      {{0, 0, 255, 255}, {41, 240, 110}},    {{128, 128, 128, 0}, {126, 128, 128}},
      {{255, 255, 255, 0}, {235, 128, 128}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::PrintToString(r.rgba));
    const int w = 6, h = 4;
    std::vector<uint8_t> yuv(Yuv420Bytes(w, h), 0);
    RgbaToYuv420(Picture(w, h, r.rgba).data(), w, h, 0, h, yuv.data());
    const size_t planes[3] = {0, w * h, w * h + w * h / 4}, sizes[3] = {w * h, w * h / 4, w * h / 4};
    for (int c = 0; c < 3; ++c)
      for (size_t i = 0; i < sizes[c]; ++i) EXPECT_NEAR(yuv[planes[c] + i], r.yuv[c], 1) << "plane " << c;
  }
}

// A 4x4 picture of four flat 2x2 blocks, converted in two bands: each chroma sample is the mean
// of its own block and lands at its place in the U and V planes.
TEST(Yuv420, EachChromaSampleIsItsBlocksMeanAtItsPlace) {
  const int w = 4, h = 4;
  const std::array<uint8_t, 4> block[4] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}, {0, 0, 0, 255}};
  std::vector<uint8_t> rgba(w * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 4; ++k) rgba[static_cast<size_t>((y * w + x) * 4 + k)] = block[(y / 2) * 2 + x / 2][k];
  // The top-left block half red, half black: the mean of the two.
  for (int k = 0; k < 3; ++k) rgba[static_cast<size_t>(4 * w + k)] = rgba[static_cast<size_t>(4 * w + 4 + k)] = 0;
  std::vector<uint8_t> yuv(Yuv420Bytes(w, h), 0);
  RgbaToYuv420(rgba.data(), w, h, 0, 2, yuv.data());
  RgbaToYuv420(rgba.data(), w, h, 2, 4, yuv.data());
  const uint8_t* u = yuv.data() + w * h;
  const uint8_t* v = u + w * h / 4;
  const int wantU[4] = {109, 240, 54, 128}, wantV[4] = {184, 110, 34, 128};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(u[i], wantU[i], 1) << i;
    EXPECT_NEAR(v[i], wantV[i], 1) << i;
  }
  EXPECT_NEAR(yuv[0], 81, 1);       // red
  EXPECT_NEAR(yuv[w], 16, 1);       // the black row under it
  EXPECT_NEAR(yuv[2], 41, 1);       // blue
  EXPECT_NEAR(yuv[2 * w], 145, 1);  // green
}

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

// Sixty flat grey pictures, each three levels lighter than the last, with their audio: the
// decoded file has them all, each once, in order. Even sides convert here, odd ones in ffmpeg;
// a picture swapped in comes back as a buffer the recorder no longer reads.
TEST(VideoRecorderTest, EveryPictureArrivesOnceAndInOrder) {
  if (std::system("command -v ffmpeg >/dev/null") != 0) GTEST_SKIP() << "ffmpeg is not installed";
  struct Case {
    glm::ivec2 input;
    bool convertHere, swap;
  } cases[] = {{{64, 48}, true, false},
               {{64, 48}, false, false},
               {{63, 47}, true, false},
               {{64, 48}, true, true},
               {{64, 48}, false, true}};
  const auto dir = std::filesystem::temp_directory_path() / ("hymnal-recorder-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.input.x) + "x" + std::to_string(c.input.y) + (c.convertHere ? " here" : "") +
                 (c.swap ? " swapped" : ""));
    const std::string path = (dir / "order.mkv").string();
    constexpr int FRAMES = 60, FPS = 30, RATE = 48000;
    {
      VideoRecorder recorder({.path = path, .size = {64, 48}, .convertHere = c.convertHere});
      std::string error;
      ASSERT_TRUE(recorder.Start(c.input, FPS, RATE, &error)) << error;
      std::vector<float> audio(RATE / FPS * 2, 0.1f);
      for (int i = 0; i < FRAMES; ++i) {
        const auto level = static_cast<uint8_t>(20 + 3 * i);
        std::vector<uint8_t> picture = Picture(c.input.x, c.input.y, {level, level, level, 255});
        if (c.swap) {
          recorder.AddFrame(picture);
          std::fill(picture.begin(), picture.end(), uint8_t{255});  // what a renderer does next
        } else {
          recorder.AddFrame(picture.data());
        }
        recorder.AddAudio(audio.data(), RATE / FPS);
      }
      ASSERT_TRUE(recorder.Finish());
      EXPECT_EQ(recorder.framesWritten(), FRAMES);
    }
    const std::string grey = Bytes("ffmpeg -v error -i '" + path +
                                   "' -map 0:v -fps_mode passthrough -vf crop=8:8:28:20,scale=1:1 -f rawvideo "
                                   "-pix_fmt gray -");
    ASSERT_EQ(grey.size(), static_cast<size_t>(FRAMES));
    for (int i = 0; i < FRAMES; ++i)
      EXPECT_NEAR(static_cast<uint8_t>(grey[static_cast<size_t>(i)]), 20 + 3 * i, 1) << i;
    const std::string audio = Bytes("ffmpeg -v error -i '" + path + "' -map 0:a -f f32le -ac 1 -ar 48000 -");
    EXPECT_NEAR(static_cast<double>(audio.size()) / 4 / RATE, static_cast<double>(FRAMES) / FPS, 0.05);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
