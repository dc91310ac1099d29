// Picture decoding and PNG writing.
#include "platform/render/image_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Pictures are written to a temporary folder, decoded again, and compared by size, pixels and
// error text. SetUp makes the folder before a test and TearDown deletes it with its contents, so
// paths from Path hold for one test. Inputs come either from WritePng or, for formats and damage
// it would not produce, from raw bytes through WriteBytes.
class ImageIo : public ::testing::Test {
 protected:
  // One folder per process: ctest runs the cases side by side, and removes each at the end.
  fs::path dir = fs::temp_directory_path() / ("hymnal_image_io_" + std::to_string(getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const char* name) const { return (dir / name).string(); }
  void WriteBytes(const std::string& path, const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // decoder opens the file. Binary mode keeps newline bytes as they are.
    std::ofstream(path, std::ios::binary) << bytes;
  }
};

TEST_F(ImageIo, PngRoundTripKeepsStraightAlpha) {
  const int w = 3, h = 2;
  // Half-transparent colours must come back unchanged, not premultiplied.
  const std::vector<uint8_t> rgba = {255, 0,  0,  255, 0,   255, 0,  128, 0,   0,   255, 0,
                                     10,  20, 30, 40,  200, 100, 50, 1,   255, 255, 255, 255};
  std::string error;
  ASSERT_TRUE(WritePng(Path("a.png"), w, h, rgba, &error)) << error;
  EXPECT_FALSE(fs::exists(Path("a.png.part")));
  Texture t;
  t.path = "Keep/Me";
  const uint64_t id = t.id;
  ASSERT_TRUE(DecodeImage(Path("a.png"), t, &error)) << error;
  EXPECT_EQ(t.width, w);
  EXPECT_EQ(t.height, h);
  // Exact equality is what catches premultiplying: 200 at alpha 1 would shrink to about 1 and come
  // back as 255.
  EXPECT_EQ(t.rgba, rgba);
  // Decoding replaces the picture but must leave the texture's path and id as they were.
  EXPECT_EQ(t.path, "Keep/Me");
  EXPECT_EQ(t.id, id);
}

TEST_F(ImageIo, GreyPngDecodesToRgba) {
  // 2x1, 8-bit grey (colour type 0), one stored IDAT: pixels 0x10 and 0xf0.
  static const uint8_t GREY[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0xd1, 0x49, 0x20, 0x56, 0x00, 0x00, 0x00,
      0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x01, 0x01, 0x03, 0x00, 0xfc, 0xff, 0x00, 0x10, 0xf0, 0x01, 0x13, 0x01,
      0x01, 0x5c, 0x64, 0x42, 0x6c, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  // The length is passed because the data holds zero bytes, which would end a C string early.
  WriteBytes(Path("grey.png"), std::string(reinterpret_cast<const char*>(GREY), sizeof(GREY)));
  Texture t;
  std::string error;
  ASSERT_TRUE(DecodeImage(Path("grey.png"), t, &error)) << error;
  ASSERT_EQ(t.width, 2);
  ASSERT_EQ(t.height, 1);
  // The grey value is repeated in red, green and blue, and alpha is filled in as opaque.
  EXPECT_EQ(t.rgba, (std::vector<uint8_t>{0x10, 0x10, 0x10, 255, 0xf0, 0xf0, 0xf0, 255}));
}

TEST_F(ImageIo, PicturesThatAreNotPngAreRefusedByName) {
  // A 2x1 24-bit BMP: sprites are PNG files, so another format is bad data, not a picture.
  std::string bmp = std::string("BM") + std::string("\x3e\0\0\0\0\0\0\0\x36\0\0\0", 12) +
                    std::string("\x28\0\0\0\x02\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x08\0\0\0", 24) +
                    std::string(16, '\0') + std::string("\xff\0\0\0\0\xff\0\0", 8);
  WriteBytes(Path("b.bmp"), bmp);
  Texture t;
  std::string error;
  EXPECT_FALSE(DecodeImage(Path("b.bmp"), t, &error));
  EXPECT_NE(error.find("b.bmp: not a PNG picture"), std::string::npos) << error;
  EXPECT_TRUE(t.rgba.empty());
}

TEST_F(ImageIo, BrokenOrMissingPicturesFailCleanly) {
  // A valid PNG cut short, a PNG signature followed by junk, a missing file, an empty file.
  const std::vector<uint8_t> rgba(16 * 16 * 4, 200);
  ASSERT_TRUE(WritePng(Path("good.png"), 16, 16, rgba, nullptr));
  std::ifstream in(Path("good.png"), std::ios::binary);
  // The extra parentheses keep this from being read as a function declaration; the empty braces
  // are the end iterator.
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  WriteBytes(Path("cut.png"), bytes.substr(0, bytes.size() / 2));
  // With the signature intact, the failure has to come from what follows it.
  WriteBytes(Path("junk.png"), std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, 'x'));
  WriteBytes(Path("empty.png"), "");
  for (const char* name : {"cut.png", "junk.png", "missing.png", "empty.png"}) {
    // A fresh texture and message each round, so nothing left by the previous file can satisfy the
    // checks.
    Texture t;
    std::string error;
    EXPECT_FALSE(DecodeImage(Path(name), t, &error)) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
    EXPECT_EQ(t.width, 0) << name;
    EXPECT_TRUE(t.rgba.empty()) << name;
  }
}

TEST_F(ImageIo, WritePngRejectsBadSizesAndPaths) {
  std::string error;
  // 2 by 2 needs 16 bytes; this is one short.
  EXPECT_FALSE(WritePng(Path("x.png"), 2, 2, std::vector<uint8_t>(15), &error));
  EXPECT_FALSE(error.empty());
  // Zero pixels need zero bytes, so the buffer length matches and the size itself must be refused.
  EXPECT_FALSE(WritePng(Path("x.png"), 0, 2, {}, &error));
  // -1 * -1 * 4 is 4, again a matching length, so the sign has to be checked too.
  EXPECT_FALSE(WritePng(Path("x.png"), -1, -1, std::vector<uint8_t>(4), &error));
  EXPECT_FALSE(fs::exists(Path("x.png")));
  // Emptied so that the last check proves the next call set its own message.
  error.clear();
  // Size and buffer agree here, leaving the absent folder as the reason to fail.
  EXPECT_FALSE(WritePng((dir / "no/such/dir/x.png").string(), 1, 1, std::vector<uint8_t>(4), &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace platform
