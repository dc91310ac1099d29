/*
 * Exercises the JSON reader from text or file down to single values. Parsing yields a shared
 * document or a null pointer with an error text; Root() gives a node, and indexing leads from node
 * to node. Reads on nodes do not fail: a missing or mismatched value comes back as zero, false or
 * empty text, so callers can chain lookups without checks. The tests therefore cover the
 * conversions and the empty results as closely as the good paths, then lifetime, nesting depth,
 * malformed text and the refusal of unsuitable files.
 */
#include "platform/util/json.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace platform {
namespace {

// INT_MAX and its kin are macros in the C headers, which would replace the names in these
// declarations; the trailing underscore keeps them apart.
constexpr int INT_MAX_ = std::numeric_limits<int>::max();
constexpr int INT_MIN_ = std::numeric_limits<int>::min();
// The long limits are those of long long, the type the table expects from AsLong.
constexpr long long LONG_MAX_ = std::numeric_limits<long long>::max();
constexpr long long LONG_MIN_ = std::numeric_limits<long long>::min();
constexpr double INF = std::numeric_limits<double>::infinity();

// A failure is recorded with the text and the parser's message, but the null pointer is still
// returned, so callers must check it before they use it.
std::shared_ptr<JsonDocument> MustParse(std::string_view text) {
  std::string error;
  auto doc = JsonDocument::Parse(text, &error);
  EXPECT_NE(doc, nullptr) << text << ": " << error;
  return doc;
}

// One JSON value and what each scalar read of it must give. The reads are independent: 0.5 is 0 as
// an integer yet true as a bool, and the string "True" is 0 as a number yet true as a bool.
struct Conversion {
  const char* json;  // the value of member "v"
  int asInt;
  long long asLong;
  double asDouble;
  bool asBool;
  const char* asString;
};

TEST(JsonNodeTest, ConvertsEveryKindOfValue) {
  // Fractions are cut towards zero, so -7.9 gives -7. The string "9007199254740993" is 2^53 + 1,
  // which a double cannot hold: AsDouble gives ...992 while AsLong must keep ...993, so the long
  // may not be read by way of a double.
  const Conversion cases[] = {
      {"3", 3, 3, 3.0, true, "3"},
      {"-7.9", -7, -7, -7.9, true, "-7.9"},
      {"0.5", 0, 0, 0.5, true, "0.5"},
      {"-0.5", 0, 0, -0.5, true, "-0.5"},
      {"1e3", 1000, 1000, 1000.0, true, "1000"},
      {"150.0", 150, 150, 150.0, true, "150"},
      {"0", 0, 0, 0.0, false, "0"},
      // Out of the integer range: clamped, never wrapped.
      {"3e10", INT_MAX_, 30000000000LL, 3e10, true, "30000000000"},
      {"-3e10", INT_MIN_, -30000000000LL, -3e10, true, "-30000000000"},
      {"1e300", INT_MAX_, LONG_MAX_, 1e300, true, "1e+300"},
      {"-1e300", INT_MIN_, LONG_MIN_, -1e300, true, "-1e+300"},
      {"4294967296", INT_MAX_, 4294967296LL, 4294967296.0, true, "4294967296"},
      {"-9223372036854775808", INT_MIN_, LONG_MIN_, -9223372036854775808.0, true, "-9223372036854775808"},
      {"18446744073709551615", INT_MAX_, LONG_MAX_, 18446744073709551615.0, true, "18446744073709551615"},
      // Strings that hold a number read as that number.
      {"\"12\"", 12, 12, 12.0, true, "12"},
      {"\" -2.5 \"", -2, -2, -2.5, true, " -2.5 "},
      {"\"+4\"", 4, 4, 4.0, true, "+4"},
      {"\"1e3\"", 1000, 1000, 1000.0, true, "1e3"},
      {"\"9007199254740993\"", INT_MAX_, 9007199254740993LL, 9007199254740992.0, true, "9007199254740993"},
      {"\"1e400\"", INT_MAX_, LONG_MAX_, INF, true, "1e400"},
      {"\"-1e400\"", INT_MIN_, LONG_MIN_, -INF, true, "-1e400"},
      {"\"1e-400\"", 0, 0, 0.0, false, "1e-400"},
      {"\"0\"", 0, 0, 0.0, false, "0"},
      // Strings that do not hold a number read as 0.
      {"\"abc\"", 0, 0, 0.0, false, "abc"},
      {"\"12abc\"", 0, 0, 0.0, false, "12abc"},
      {"\"0x10\"", 0, 0, 0.0, false, "0x10"},
      {"\"nan\"", 0, 0, 0.0, false, "nan"},
      {"\"inf\"", 0, 0, 0.0, false, "inf"},
      {"\"1e\"", 0, 0, 0.0, false, "1e"},
      {"\"-\"", 0, 0, 0.0, false, "-"},
      {"\"\"", 0, 0, 0.0, false, ""},
      {"\"True\"", 0, 0, 0.0, true, "True"},
      {"\"false\"", 0, 0, 0.0, false, "false"},
      {"true", 1, 1, 1.0, true, "true"},
      {"false", 0, 0, 0.0, false, "false"},
      // Null and containers are the wrong kind for every scalar read.
      {"null", 0, 0, 0.0, false, ""},
      {"[1, 2]", 0, 0, 0.0, false, ""},
      {"{\"a\": 1}", 0, 0, 0.0, false, ""},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(c.json);
    auto doc = MustParse(std::string("{\"v\": ") + c.json + "}");
    // MustParse has already recorded the failure; skipping the row avoids a null document and lets
    // the other rows run.
    if (!doc) continue;
    JsonNode v = doc->Root()["v"];
    EXPECT_TRUE(v.Exists());
    EXPECT_EQ(v.AsInt(), c.asInt);
    EXPECT_EQ(v.AsLong(), c.asLong);
    EXPECT_EQ(v.AsDouble(), c.asDouble);
    // Converting a double beyond float's range is undefined in C++, so the expected infinity is
    // built by hand with the sign kept: 1e300 gives inf and -1e300 gives -inf, while 3e10 fits and
    // is converted.
    double floatExpected = std::fabs(c.asDouble) > std::numeric_limits<float>::max()
                               ? std::copysign(INF, c.asDouble)
                               : static_cast<float>(c.asDouble);
    EXPECT_EQ(v.AsFloat(), static_cast<float>(floatExpected));
    EXPECT_EQ(v.AsBool(), c.asBool);
    EXPECT_EQ(v.AsString(), c.asString);
  }
}

TEST(JsonNodeTest, AbsentAndMismatchedNodesReadAsEmpty) {
  auto doc = MustParse(R"({"song": {"notes": [{"sectionNotes": [[1200, 5, 0]]}], "bpm": 150}})");
  ASSERT_NE(doc, nullptr);
  JsonNode song = doc->Root()["song"];
  // Each entry goes wrong at a different step, and all must end in the same empty node as a
  // default-constructed JsonNode.
  const JsonNode absent[] = {
      song["missing"],
      song["notes"][1],                   // past the end
      song["notes"][-1],                  // negative position
      song["notes"]["sectionNotes"],      // key on an array
      song["bpm"][0],                     // position on a number
      song["bpm"]["x"],                   // key on a number
      song["missing"]["deeper"][3]["x"],  // a chain through nothing
      JsonNode(),
  };
  for (const JsonNode& n : absent) {
    EXPECT_FALSE(n.Exists());
    // An absent node is not a null node: a JSON null exists and answers IsNull, while this one has
    // no kind at all.
    EXPECT_FALSE(n.IsNull() || n.IsNumber() || n.IsString() || n.IsBool() || n.IsArray() || n.IsObject());
    EXPECT_EQ(n.AsInt(), 0);
    EXPECT_EQ(n.AsLong(), 0);
    EXPECT_EQ(n.AsFloat(), 0.0f);
    EXPECT_EQ(n.AsDouble(), 0.0);
    EXPECT_FALSE(n.AsBool());
    EXPECT_EQ(n.AsString(), "");
    EXPECT_EQ(n.Count(), 0u);
    EXPECT_TRUE(n.Keys().empty());
    EXPECT_TRUE(n.Members().empty());
    // Equal begin and end let a range-for over an absent node run zero times.
    EXPECT_EQ(n.begin(), n.end());
  }
  // The "mustHitSection" a section leaves out reads as false.
  EXPECT_FALSE(song["notes"][0]["mustHitSection"].AsBool());
  JsonNode note = song["notes"][0]["sectionNotes"][0];
  EXPECT_EQ(note.Count(), 3u);
  EXPECT_FLOAT_EQ(note[0].AsFloat() / 1000, 1.2f);
  EXPECT_EQ(note[1].AsInt(), 5);
  // An unsigned position is accepted as well as an int, so loops that count up to Count() need no
  // cast.
  EXPECT_EQ(note[size_t{2}].AsInt(), 0);
  EXPECT_FALSE(note[3].Exists());
  EXPECT_EQ(note[3].AsString(), "");
}

TEST(JsonNodeTest, WalksContainersInDocumentOrder) {
  auto doc = MustParse(R"({"z": 1, "a": [10, 20, 30], "m": {"k": "v"}, "z": 2, "n": null})");
  ASSERT_NE(doc, nullptr);
  JsonNode root = doc->Root();
  EXPECT_TRUE(root.IsObject());
  // Both members named "z" count, so five members are reported for four distinct keys.
  EXPECT_EQ(root.Count(), 5u);
  EXPECT_EQ(root.Keys(), (std::vector<std::string>{"z", "a", "m", "z", "n"}));
  // KeyAt takes a position in document order and gives empty text past the end.
  EXPECT_EQ(root.KeyAt(2), "m");
  EXPECT_EQ(root.KeyAt(9), "");
  // A repeated key is found as its last occurrence.
  EXPECT_EQ(root["z"].AsInt(), 2);
  EXPECT_TRUE(root.Has("n"));
  EXPECT_TRUE(root["n"].IsNull());
  EXPECT_FALSE(root.Has("nope"));
  // A position on an object gives the value of that member.
  EXPECT_EQ(root[2]["k"].AsString(), "v");

  std::vector<int> values;
  for (JsonNode n : root["a"]) values.push_back(n.AsInt());
  EXPECT_EQ(values, (std::vector<int>{10, 20, 30}));

  std::string walked;
  // Members() visits both "z" entries with their own values, 1 and 2, although lookup by key finds
  // only the 2. The array, the object and the null have no text, which leaves "a=", "m=" and "n="
  // bare.
  for (const JsonMember& m : root.Members()) walked += m.key + "=" + m.value.AsString() + ";";
  EXPECT_EQ(walked, "z=1;a=;m=;z=2;n=;");
}

// Nodes are taken out of an inner scope whose document pointer ends with it, so they must share
// ownership of the parsed data themselves.
TEST(JsonNodeTest, NodesKeepTheirDocumentAlive) {
  JsonNode title;
  JsonNode notes;
  {
    auto doc = MustParse(R"({"song": {"song": "Fresh", "notes": [[1, 2], [3, 4]]}})");
    ASSERT_NE(doc, nullptr);
    title = doc->Root()["song"]["song"];
    notes = doc->Root()["song"]["notes"];
  }
  // The document handle is gone; the nodes still read (the sanitizer build checks the memory).
  EXPECT_EQ(title.AsString(), "Fresh");
  EXPECT_EQ(notes[1][0].AsInt(), 3);
}

TEST(JsonDocumentTest, ReadsTextWithByteOrderMarkAndDeepNesting) {
  // The first three bytes are the UTF-8 byte order mark, which has to be skipped before the
  // opening brace.
  auto doc = MustParse("\xEF\xBB\xBF{\"bpm\": 120}");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->Root()["bpm"].AsInt(), 120);

  // A depth of 1000 must parse, while the malformed cases below expect 5000 to be refused, so the
  // parser's limit has to stay between the two.
  constexpr int DEPTH = 1000;
  std::string deep = std::string(DEPTH, '[') + "7" + std::string(DEPTH, ']');
  auto nested = MustParse(deep);
  ASSERT_NE(nested, nullptr);
  JsonNode n = nested->Root();
  // Each step opens one array and replaces the node by its child, so after 1000 steps n is the 7
  // in the middle.
  for (int i = 0; i < DEPTH; ++i) n = n[0];
  EXPECT_EQ(n.AsInt(), 7);

  auto scalar = MustParse("  \"just text\"  ");
  ASSERT_NE(scalar, nullptr);
  EXPECT_EQ(scalar->Root().AsString(), "just text");
}

TEST(JsonDocumentTest, MalformedTextGivesAnErrorAndNoDocument) {
  // The rows are std::string and not const char* because one has a NUL inside; its length of 8 is
  // given explicitly, or the text would end at that byte.
  const std::string cases[] = {
      "",
      "   ",
      "{",
      "[1, 2",
      "[1,]",
      "{\"a\" 1}",
      "{\"a\": 1,}",
      "{a: 1}",
      "nul",
      "01",
      "1 2",
      "\"unterminated",
      "\"bad \\q escape\"",
      "\"\xff\xfe\"",                                   // not UTF-8
      std::string("[1, \0 2]", 8),                      // a NUL byte inside
      std::string(5000, '[') + std::string(5000, ']'),  // deeper than the parser allows
      "NaN",
      "[Infinity]",
  };
  for (const std::string& text : cases) {
    // The nested row is 10000 characters long, so only the start of each text goes into the trace.
    SCOPED_TRACE(text.substr(0, 40));
    // Declared anew for each row, so a message left by an earlier row cannot pass for this one's.
    std::string error;
    auto doc = JsonDocument::Parse(text, &error);
    EXPECT_EQ(doc, nullptr);
    EXPECT_FALSE(error.empty());
    // No error string is asked for: still no crash.
    EXPECT_EQ(JsonDocument::Parse(text, nullptr), nullptr);
  }
}

TEST(JsonDocumentTest, ParseFileNamesThePathInItsErrors) {
  // The process id keeps two test processes running at the same time out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("hymnal_json_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string good = (dir / "chart.json").string();
  std::string bad = (dir / "broken.json").string();
  std::string missing = (dir / "missing.json").string();
  std::ofstream(good) << R"({"song": {"bpm": 150}})";
  std::ofstream(bad) << R"({"song": )";

  // The old text must be gone after a successful parse, so an empty error can be read as success.
  std::string error = "stale";
  auto doc = JsonDocument::ParseFile(good, &error);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->Root()["song"]["bpm"].AsInt(), 150);
  EXPECT_EQ(error, "");

  EXPECT_EQ(JsonDocument::ParseFile(bad, &error), nullptr);
  // The parser sees only text, so the path has to be added by ParseFile, for broken content as
  // well as for a file that cannot be read.
  EXPECT_NE(error.find(bad), std::string::npos) << error;
  EXPECT_EQ(JsonDocument::ParseFile(missing, &error), nullptr);
  EXPECT_NE(error.find(missing), std::string::npos) << error;

  // What is not a file is named, a FIFO without a writer included, and never waited on.
  const std::string folder = (dir / "folder.json").string(), fifo = (dir / "fifo.json").string();
  const std::string big = (dir / "big.json").string();
  std::filesystem::create_directory(folder);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(big) << "[]";
  // One byte over the limit is enough to be refused. resize_file extends the file, so the test
  // need not write that many bytes itself.
  std::filesystem::resize_file(big, JsonDocument::MAX_FILE_BYTES + 1);
  // The messages are wrapped in std::string because the elements of a braced list must all have
  // one type, here a pair of two strings.
  for (const auto& [path, what] :
       {std::pair{folder, std::string(" is a folder")}, std::pair{fifo, std::string(" is not a regular file")},
        std::pair{big, " is larger than " + std::to_string(JsonDocument::MAX_FILE_BYTES) + " bytes"}}) {
    EXPECT_EQ(JsonDocument::ParseFile(path, &error), nullptr) << path;
    // The whole message is compared: the path, then the reason, with nothing before or between.
    EXPECT_EQ(error, path + what);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
