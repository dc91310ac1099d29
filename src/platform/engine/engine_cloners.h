#pragma once
// Cloners for the engine's own components, so that Instantiate(GameObject*) copies images,
// texts, sprite renderers, animators, physics bodies and pools. A type that already has a
// cloner keeps it.
namespace platform {

void RegisterEngineCloners();

}  // namespace platform
