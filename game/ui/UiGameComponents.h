#pragma once
#include "engine/assets/Template.h"

namespace pellorin {

// Registers the UI framework's component types that templates may name: UIManager, TransitionPanel,
// ShowDialogPanel_0Btn, ShowDialogPanel_2Btn, DialogBox, DialogText, ILocalization.
void RegisterUiGameComponents(engine::ComponentRegistry& registry);

}  // namespace pellorin
