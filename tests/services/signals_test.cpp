/*
 * Checks that SignalHub keeps one shared instance per signal type: listeners added through one
 * reference hear what is dispatched through a later Get. Payloads arrive unchanged, removed
 * listeners hear nothing more, and a signal without listeners can still be dispatched.
 */
#include "services/signals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hymnal {
namespace {

using platform::SignalHub;

// Stands in for a mod entry and the selection screen, which talk only through signals.
struct SelectionScreen {
  // All three handlers write to one log, so the order across different signals is checked too.
  std::vector<std::string> log;
  void OnPreview(const std::string& mod, float start, float end) {
    // std::to_string prints six decimals, so 12.5 is logged as 12.500000.
    log.push_back("preview " + mod + " " + std::to_string(start) + "-" + std::to_string(end));
  }
  void OnChosen(const std::string& mod, platform::SpritePtr icon) {
    log.push_back("chosen " + mod + (icon ? " " + icon->name : " none"));
  }
  void OnTokens() { log.push_back("tokens"); }
};

TEST(Signals, PayloadsArriveInOrderAtTheOneInstance) {
  SelectionScreen screen;
  auto& preview = SignalHub::Get<OnModItemPlayBgMusic>();
  auto& chosen = SignalHub::Get<OnSelectModItemClick>();
  auto& tokens = SignalHub::Get<UpdateGachaTokenSignal>();
  preview.AddListener(&screen, &SelectionScreen::OnPreview);
  chosen.AddListener(&screen, &SelectionScreen::OnChosen);
  tokens.AddListener(&screen, &SelectionScreen::OnTokens);

  auto icon = std::make_shared<platform::Sprite>();
  icon->name = "Prism3D_Blue";
  SignalHub::Get<OnModItemPlayBgMusic>().Dispatch("hollow hymn blue", 12.5f, 27.0f);
  SignalHub::Get<OnSelectModItemClick>().Dispatch("hollow hymn blue", icon);
  SignalHub::Get<UpdateGachaTokenSignal>().Dispatch();
  // A type nobody listens to dispatches to nothing.
  SignalHub::Get<NotEnoughTokenSignal>().Dispatch();

  // The hub outlives this test but screen is a local, so a listener left behind would be called on
  // a dead object.
  preview.RemoveListener(&screen, &SelectionScreen::OnPreview);
  chosen.RemoveListener(&screen, &SelectionScreen::OnChosen);
  tokens.RemoveListener(&screen, &SelectionScreen::OnTokens);
  // Must add nothing; a second "tokens" entry would fail the comparison below.
  SignalHub::Get<UpdateGachaTokenSignal>().Dispatch();

  const std::vector<std::string> expected = {"preview hollow hymn blue 12.500000-27.000000",
                                             "chosen hollow hymn blue Prism3D_Blue", "tokens"};
  EXPECT_EQ(screen.log, expected);
  EXPECT_EQ(SignalHub::Get<NotEnoughTokenSignal>().listenerCount(), 0u);
}

}  // namespace
}  // namespace hymnal
