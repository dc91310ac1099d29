/*
 * Keeps a badge in step with the token balance: one handler compares the balance with the cost of
 * a grab, and both Start and the balance signal run it.
 */
#include "shell/gacha_button.h"

#include "platform/core/game_object.h"
#include "platform/util/assert.h"
#include "services/signals.h"
#include "services/tokens.h"

namespace hymnal {

void GachaButton::Awake() {
  HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(enoughTokenNoti));
  platform::SignalHub::Get<UpdateGachaTokenSignal>().AddListener(this, &GachaButton::OnEnoughTokenSignal);
}

// The signal reports only changes, so the first state is read here.
void GachaButton::Start() { OnEnoughTokenSignal(); }

void GachaButton::OnDestroy() {
  platform::SignalHub::Get<UpdateGachaTokenSignal>().RemoveListener(this, &GachaButton::OnEnoughTokenSignal);
}

void GachaButton::OnEnoughTokenSignal() { enoughTokenNoti->SetActive(Tokens::Count() >= GRAB_COST); }

}  // namespace hymnal
