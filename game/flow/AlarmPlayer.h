#pragma once

namespace Morv
{

// What the alarm rules ask of the player's character controller ('CCON'), which lives
// in the actors layer above this one.
class IAlarmPlayer
{
public:
    virtual bool IsHiding() const = 0;

protected:
    ~IAlarmPlayer() = default;
};

} // namespace Morv
