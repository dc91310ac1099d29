// A full import of a generated song: the charts land in the data folder's imported-songs
// folder, both readers take them, and the hard chart finds the notes the voice sings.
#include "import/song_import.h"

#include "charts/song_for_battle.h"
#include "charts/song_reader.h"
#include "config/game_config.h"
#include "import/imported_songs.h"
#include "import/onset_match.h"
#include "import/song_decode.h"
#include "platform/persist_watch.h"
#include "platform/util/json.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hymnal {
namespace {
namespace fs = std::filesystem;

// Reads in binary so that audio can be compared byte for byte. A file that cannot be opened gives
// an empty string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The notes the generator's voice track sings: every chart note but events and hurt notes.
std::vector<double> SungNotes(const std::string& chartText) {
  // Each entry of sectionNotes is an array with the time in milliseconds at 0, the lane at 1 and
  // the note type at 3. A negative lane marks an event. Times are returned in seconds, so an entry
  // at 1500 becomes 1.5.
  auto doc = platform::JsonDocument::Parse(chartText, nullptr);
  std::vector<double> times;
  for (platform::JsonNode section : doc->Root()["song"]["notes"])
    for (platform::JsonNode e : section["sectionNotes"])
      if (e[1].AsInt() >= 0 && e[3].AsString() != "Hurt Note") times.push_back(e[0].AsDouble() / 1000.0);
  std::sort(times.begin(), times.end());
  return times;
}

class SongImport : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes that run at the same time apart. The
  // folder is cleared first because a crashed run with the same id may have left songs there,
  // which would be listed too.
  void SetUp() override {
    dataDir = fs::temp_directory_path() / ("hymnal-import-" + std::to_string(getpid()));
    fs::remove_all(dataDir);
  }
  void TearDown() override { fs::remove_all(dataDir); }
  fs::path dataDir;
};

TEST_F(SongImport, AGeneratedSongBecomesChartsBothReadersTake) {
  const fs::path resources = HYMNAL_RESOURCE_DIR;
  const std::string voice = (resources / "Prefabs/Musics/stray echo.ogg").string();
  std::vector<ImportStage> stages;
  // The title is passed empty, so the import has to take it from the file name. The callback may
  // report one stage many times as progress advances. Only a change of stage is recorded, so a
  // stage entered twice would still show up as an extra element.
  ImportResult result = ImportSong(voice, "", dataDir.string(), [&](ImportStage s, double) {
    if (stages.empty() || stages.back() != s) stages.push_back(s);
  });
  ASSERT_TRUE(result.song) << result.error;
  const ImportedSong& song = *result.song;
  EXPECT_EQ(stages,
            (std::vector<ImportStage>{ImportStage::Decoding, ImportStage::Analysing, ImportStage::Writing}));
  EXPECT_EQ(song.title, "stray echo");
  // The tempo is worked out from the audio, so it may be off by one percent: 148.5 to 151.5
  // passes.
  EXPECT_NEAR(song.bpm, 150.0, 1.5);
  EXPECT_EQ(fs::path(song.folder), dataDir / IMPORTED_FOLDER / song.id);
  // The song is stored as an exact copy of the source, not encoded again.
  EXPECT_EQ(ReadFile(fs::path(song.folder) / "song.ogg"), ReadFile(voice));
  // Easy must really thin out the notes, while normal and hard may end up with the same count.
  EXPECT_LT(song.notes.at("easy"), song.notes.at("normal"));
  EXPECT_LE(song.notes.at("normal"), song.notes.at("hard"));

  // The game's own chart of this song serves as the reference for the notes found in the audio.
  std::vector<double> truth = SungNotes(ReadFile(resources / "Prefabs/Data/stray echo.json"));
  for (const char* difficulty : {"easy", "normal", "hard"}) {
    SCOPED_TRACE(difficulty);
    std::string text = ReadFile(fs::path(song.folder) / (std::string(difficulty) + ".json"));
    auto read = SongReader::ReadText(text, "stray echo", difficulty);
    ASSERT_TRUE(read);
    // The count reported by the import has to agree with what each reader gets from the file, so a
    // note dropped by either reader fails here or at the battle reader's check below.
    EXPECT_EQ(read->dadNoteCount + read->bfNoteCount, song.notes.at(difficulty));
    EXPECT_GT(read->bfNoteCount, 0);
    auto doc = platform::JsonDocument::Parse(text, nullptr);
    SongForBattle battle = SongReader::ParseSongDataForBattle(doc->Root());
    EXPECT_EQ(int(battle.dadNotes.size() + battle.bfNotes.size()), song.notes.at(difficulty));
    // Only the hard chart is measured against the sung notes. The easier ones leave notes out on
    // purpose, which would count as misses.
    if (std::string(difficulty) != "hard") continue;
    std::vector<double> found;
    // Both singers' notes are pooled because the reference list does not tell them apart. Times go
    // from milliseconds to seconds to match it.
    for (const auto* list : {&battle.dadNotes, &battle.bfNotes})
      for (const Note& n : *list) found.push_back(n.time / 1000.0);
    std::sort(found.begin(), found.end());
    // A found note may lie up to 50 ms from a sung one. The F-measure punishes both missed and
    // invented notes: with 200 sung, 200 found and 180 matched it is exactly 0.9, which does not
    // pass.
    EXPECT_GT(MatchOnsets(found, truth, 0.05).fMeasure, 0.9);
  }

  // The same file again replaces its own entry.
  ImportResult again = ImportSong(voice, "Echo", dataDir.string());
  ASSERT_TRUE(again.song);
  // The title differs from the first import but the id does not, so the id cannot depend on the
  // title. The list keeps one entry, carrying the newer title.
  EXPECT_EQ(again.song->id, song.id);
  std::vector<ImportedSongEntry> songs = LoadImportedSongs(dataDir.string());
  ASSERT_EQ(songs.size(), 1u);
  EXPECT_EQ(songs[0].title, "Echo");
}

// What a later run finds: the songs in import order, whatever became of the list file, and
// none of them in the catalogue.
TEST_F(SongImport, ImportedSongsSurviveARestartOutsideTheCatalogue) {
  // A copy, not a reference, so that the comparison at the end notices a change made by the
  // imports.
  const std::vector<std::string> catalogue = GameConfig::listSong;
  const fs::path resources = HYMNAL_RESOURCE_DIR;
  // Loads from the folder on each call, as a fresh start of the game would, instead of relying on
  // what the imports returned.
  auto titles = [&] {
    std::vector<std::string> out;
    for (const ImportedSongEntry& e : LoadImportedSongs(dataDir.string())) out.push_back(e.title);
    return out;
  };
  // Each import is whole in the folder when it reaches the flush point.
  std::vector<std::string> flushed;
  // The callback overwrites the list each time, so it holds what was on disk at the latest flush.
  // The watch has to stay alive across both imports.
  platform::testing::PersistWatch watch([&] { flushed = titles(); });
  ImportResult first =
      ImportSong((resources / "Prefabs/Musics/stray echo.ogg").string(), "Echo", dataDir.string());
  EXPECT_EQ(flushed, (std::vector<std::string>{"Echo"}));
  ImportResult second = ImportSong((resources / "Musics/hollow hymn blue.ogg").string(), "Blue", dataDir.string());
  EXPECT_EQ(flushed, (std::vector<std::string>{"Echo", "Blue"}));
  ASSERT_TRUE(first.song && second.song);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Echo", "Blue"}));
  std::vector<ImportedSongEntry> songs = LoadImportedSongs(dataDir.string());
  EXPECT_EQ(songs[1].file, "song.ogg");
  EXPECT_TRUE(fs::is_regular_file(ImportedAudioFile(dataDir.string(), songs[1])));
  EXPECT_NEAR(songs[0].seconds, 93.7, 0.1);

  const fs::path list = dataDir / IMPORTED_FOLDER / "songs.json";
  // The temporary stream closes at the end of the statement, so the broken text is on disk before
  // the next load.
  std::ofstream(list) << "{ broken";
  EXPECT_EQ(titles().size(), 2u) << "a broken list loses only the order";
  std::string error;
  ASSERT_TRUE(AddToImportedList(dataDir.string(), second.song->id, error)) << error;
  EXPECT_EQ(titles().size(), 2u);

  // One missing chart of the three is enough to drop the song from the list.
  fs::remove(ImportedChartFile(dataDir.string(), first.song->id, Difficulty::Easy));
  EXPECT_EQ(titles(), (std::vector<std::string>{"Blue"})) << "a song without its charts is left out";
  EXPECT_EQ(GameConfig::listSong, catalogue);
  EXPECT_EQ(GameConfig::ModCount(), 13);
}

// The same song as FLAC, WAV and MP3 (through libsndfile's MPEG decoder): each is stored in its
// own format and charts alike.
TEST_F(SongImport, TakesFlacWavAndMp3) {
  std::string error;
  auto voice = DecodeSong((fs::path(HYMNAL_RESOURCE_DIR) / "Prefabs/Musics/stray echo.ogg").string(), error);
  ASSERT_TRUE(voice) << error;
  // SetUp leaves the folder absent, and the encoded files are written into it before any import
  // could create it.
  fs::create_directories(dataDir);
  const std::pair<int, const char*> formats[] = {{SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "flac"},
                                                 {SF_FORMAT_WAV | SF_FORMAT_PCM_16, "wav"},
                                                 {SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, "mp3"}};
  for (const auto& [format, extension] : formats) {
    SCOPED_TRACE(extension);
    const fs::path file = dataDir / (std::string("echo.") + extension);
    SF_INFO info{};
    info.samplerate = voice->sampleRate;
    info.channels = 1;
    info.format = format;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    // The count is in frames. With one channel a frame is one sample, so the vector's size is the
    // right number.
    sf_writef_float(f, voice->mono.data(), sf_count_t(voice->mono.size()));
    // Closing writes out buffered data and completes the headers, so it must come before the
    // import reads the file.
    sf_close(f);
    ImportResult result = ImportSong(file.string(), "", dataDir.string());
    ASSERT_TRUE(result.song) << result.error;
    EXPECT_TRUE(fs::is_regular_file(fs::path(result.song->folder) / (std::string("song.") + extension)));
    EXPECT_NEAR(result.song->bpm, 150.0, 1.5);
    // Allows 228 to 258 notes, since a lossy format changes the samples the analysis sees.
    EXPECT_NEAR(result.song->notes.at("hard"), 243, 15);
  }
}

TEST(SongImportTitle, KeepsAPrintableTitleOfBoundedLength) {
  // Trimming has to follow the removal of bad bytes: in the "caf" case the space before the
  // cut-off sequence only becomes the last character once those bytes are gone. Inner spaces are
  // kept, hence the two before "mix". Titles with nothing left become "Untitled".
  const std::pair<std::string, std::string> cases[] = {
      {"  My Song ", "My Song"},
      {"a\nb\tc\x7f", "abc"},
      {"\n\n", "Untitled"},
      {std::string(79, 'x') + "\xc3\xa9", std::string(79, 'x')},  // é would pass 80 bytes
      {std::string(78, 'x') + "\xc3\xa9", std::string(78, 'x') + "\xc3\xa9"},
      {"caf\xc3\xa9 \xff\xfe mix \xe2\x82", "caf\xc3\xa9  mix"},  // bytes that are no UTF-8 are dropped
      {"\xed\xa0\x80x\xc0\xafy", "xy"},                           // a surrogate, an overlong slash
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CleanTitle(in), out) << in;
}

}  // namespace
}  // namespace hymnal
