#pragma once
// Builds the slot machine's whole panel under a full-screen canvas object, inactive: the drum
// with its balls and walls, the capsules, the drop points and shadow, the claim and close
// buttons and the reward window. The panel is named "craneObject" and carries the machine.
namespace platform {
class Transform;
}

namespace hymnal::PrizeBooth {

class SlotMachine;

SlotMachine* BuildSlotMachine(platform::Transform* parent);

}  // namespace hymnal::PrizeBooth
