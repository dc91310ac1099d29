#pragma once
// Until the Play scene is part of the build, "PlayScene" is a plain stand-in: it names the mod
// it was opened with, tells the switcher it is ready and offers a way back.
namespace hymnal {

// Registers the stand-in under "PlayScene" unless a scene of that name exists.
void EnsurePlaySceneStandIn();

}  // namespace hymnal
