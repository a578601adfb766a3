#pragma once

namespace Tamrik
{

class GameObject;

// The Value of the object's ZDepth component; false when it has none.
bool FindZDepthValue(const GameObject& object, float& value);

} // namespace Tamrik
