#pragma once
// The launch seeding: run once per launch by the start-up (or a direct --scene start) before
// any scene reads the saved progress. Reads the token balance and the two switches into
// GameConfig, creates the per-launch lists, makes sure the default skins are owned and
// equipped and unlocks the default mods.
namespace platform {
class Prefs;
}

namespace hymnal {

void SeedLaunch(platform::Prefs& store);

}  // namespace hymnal
