#pragma once

namespace Tamrik
{

// Something the UI system updates once a frame while the UI is visible (see
// UiSystem::AddUpdatable).
class IUiUpdatable
{
public:
    virtual ~IUiUpdatable() = default;
    virtual void Update(float dt) = 0;
};

} // namespace Tamrik
