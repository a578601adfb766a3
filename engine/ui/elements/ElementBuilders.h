#pragma once

// RegisterUiElementBuilders(UiFactory&): the element kinds of this folder, registered with
// the element factory by class name (declared with the other registration functions).
#include "engine/ui/UiRegistration.h"
