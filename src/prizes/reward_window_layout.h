#pragma once
// Builds the reward window over a full-screen panel, hidden (opacity 0, letting taps through):
// the title, the shine and flares, the prize's spot, the claim button and the equip toggle.
namespace platform {
class Transform;
}

namespace hymnal::PrizeBooth {

class RewardWindow;

RewardWindow* BuildRewardWindow(platform::Transform* panel);

}  // namespace hymnal::PrizeBooth
