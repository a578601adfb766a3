/*
 * Reads the depth value from an object's ZDepth component, leaving the caller's variable untouched
 * when there is none.
 */
#include "engine/world/render/ZDepthLookup.h"

#include "engine/core/GameObject.h"
#include "engine/world/base/ZDepth.h"

namespace Tamrik
{

bool FindZDepthValue(const GameObject& object, float& value)
{
    const ZDepth* depth = object.GetComponent<ZDepth>(ZDepth::kTypeId);
    if (depth == nullptr)
    {
        return false;
    }
    value = depth->GetValue();
    return true;
}

} // namespace Tamrik
