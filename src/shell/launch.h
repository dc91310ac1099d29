#pragma once
// What every launch does before the first real scene, whichever scene it opens: the launch
// steps (frame rate, screen sleep, analytics, the seeding of the saved progress) and the
// process-wide objects kept across scene loads (the scene switcher with its overlay, the ads
// facade).
//
// The start-up scene "Start" creates the objects in its layout and runs the steps when it
// starts. A run that opens another scene first (--scene NAME) calls PrepareLaunch() once,
// between creating the engine and opening that scene.
namespace hymnal {

// Target frame rate 30, the screen never sleeps, analytics initialised, launch seeding, then a
// claw-crane grab cut short by the last run finished.
void RunLaunchSteps();
// Creates the scene switcher, the ads facade and the audio manager unless they exist already.
void CreateProcessObjects();
// Both of the above, for a run that does not go through the start-up scene.
void PrepareLaunch();

}  // namespace hymnal
