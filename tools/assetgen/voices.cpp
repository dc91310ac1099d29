// Voice samples of the audio manager's list: for each of the 15 singing characters one sung
// syllable per lane ("ah" left, "oh" down, "ee" up, "ay" right) on the tones of A minor.
#include "audio_io.h"
#include "catalogue.h"
#include "rng.h"
#include "tasks.h"
#include "timbres.h"

namespace assetgen {

void AddVoiceTasks(TaskList& tasks) {
  for (const auto& character : VoiceCharacters()) {
    tasks.push_back({"voices", "voices " + character, 0.5, [character](Output& out) {
                       Timbre tb = TimbreOf(character);
                       // Lane pitches in rising order down, left, right, up: A, C, E, A'.
                       const int pitchByLane[4] = {60, 57, 69, 64};
                       int shift = IsPlayerCharacter(character) ? 0 : -12;
                       for (int lane = 0; lane < 4; ++lane) {
                         uint32_t seed = uint32_t(Rng::Hash(character) + uint64_t(lane));
                         Buffer b = Sing(tb, pitchByLane[lane] + shift, 0.55, lane, seed);
                         Normalize(b, 0.8);
                         WriteAudio(out, "Sounds/Voices/" + character + "_" + LANE_WORDS[size_t(lane)], b,
                                    AudioFormat::Flac);
                       }
                     }});
  }
}

}  // namespace assetgen
