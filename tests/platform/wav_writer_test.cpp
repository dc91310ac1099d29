// The recording's WAV file: a float header audio tools read without a warning, and the frames.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/wav_writer.h"

namespace platform {
namespace {

// Starts at the highest byte, so each shift makes room for the next lower one: 80 BB 00 00 reads
// as 0xBB80, 48000. The cast keeps a byte of 0x80 or more from being sign-extended over the upper
// bits where char is signed. There is no bounds check, so callers assert the file size first.
uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + size_t(i)]);
  return v;
}

class WavWriterTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(path); }
  std::string Bytes() {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The process id keeps test processes running side by side from sharing a file.
  std::string path =
      (std::filesystem::temp_directory_path() / ("hymnal-wav-" + std::to_string(getpid()) + ".wav")).string();
};

TEST_F(WavWriterTest, HeaderFieldsAndFramesReadBack) {
  const std::vector<float> samples = {0.0f, -0.0f, 0.25f, -0.5f, 1.0f, -1.0f, 0.125f, 0.75f, -0.3f, 0.3f};
  {
    WavWriter wav;
    std::string error;
    ASSERT_TRUE(wav.Open(path, 48000, 2, &error)) << error;
    ASSERT_TRUE(wav.Write(samples.data(), 2));
    // Write counts frames, not floats: the first call took 2 stereo frames, 4 floats, so this one
    // starts at the fifth float and its 3 frames use up the other 6.
    ASSERT_TRUE(wav.Write(samples.data() + 4, 3));
    ASSERT_TRUE(wav.Close());
  }
  const std::string b = Bytes();
  const uint32_t dataBytes = 5 * 2 * 4;
  ASSERT_EQ(b.size(), WavWriter::HEADER_BYTES + dataBytes);
  // The offsets follow from the chunk sizes: an 18-byte fmt body from 20 puts "fact" at 38, its
  // 4-byte body at 46, "data" at 50 and the samples at 58. The RIFF size leaves out the first 8
  // bytes of the file.
  struct Field {
    size_t at;
    int bytes;
    uint32_t value;
    const char* what;
  } fields[] = {
      {4, 4, uint32_t(b.size() - 8), "RIFF size"},
      {16, 4, 18, "fmt size"},
      {20, 2, 3, "format: IEEE float"},
      {22, 2, 2, "channels"},
      {24, 4, 48000, "sample rate"},
      {28, 4, 48000 * 8, "byte rate"},
      {32, 2, 8, "block align"},
      {34, 2, 32, "bits"},
      {36, 2, 0, "extension size"},
      {42, 4, 4, "fact size"},
      {46, 4, 5, "fact frames"},
      {54, 4, dataBytes, "data size"},
  };
  for (const Field& f : fields) EXPECT_EQ(Le(b, f.at, f.bytes), f.value) << f.what;
  EXPECT_EQ(b.substr(0, 4), "RIFF");
  EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(b.substr(38, 4), "fact");
  EXPECT_EQ(b.substr(50, 4), "data");

  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  EXPECT_EQ(info.frames, 5);
  std::vector<float> back(10);
  EXPECT_EQ(sf_readf_float(f, back.data(), 5), 5);
  sf_close(f);
  // Exact equality holds because 32-bit floats are stored unconverted, 0.3 included. It cannot
  // tell -0.0 from 0.0, which compare equal.
  EXPECT_EQ(back, samples);
}

TEST_F(WavWriterTest, AnEmptyRecordingIsAValidFileAndABadPathSaysWhy) {
  {
    WavWriter wav;
    std::string error;
    ASSERT_TRUE(wav.Open(path, 44100, 1, &error));
  }  // closed by the destructor
  const std::string b = Bytes();
  ASSERT_EQ(b.size(), size_t(WavWriter::HEADER_BYTES));
  // With no frames written the sizes must still agree: the RIFF size covers just the header and
  // the data size is 0.
  EXPECT_EQ(Le(b, 4, 4), uint32_t(WavWriter::HEADER_BYTES - 8));
  EXPECT_EQ(Le(b, 54, 4), 0u);

  WavWriter wav;
  std::string error;
  EXPECT_FALSE(wav.Open("/nonexistent-folder/x.wav", 48000, 2, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(wav.isOpen());
}

}  // namespace
}  // namespace platform
