#pragma once

#include "engine/ui/IUiUpdatable.h"
#include "engine/ui/UiFactory.h"

#include <string>
#include <vector>

namespace Tamrik
{

// Formatted lines (each of left, centred and right segments) scrolling upward through
// the rectangle, as for credits: the first line starts at the bottom edge and rises by
// speed pixels a second; with loop set it starts over once the last line has left the
// top. Scrolls only once activated (it then joins the UI updatables) and takes no part
// in UI events.
class UiScrollingText : public UiBaseProvider<UiScrollingText, UiElement>, public IUiUpdatable
{
public:
    static constexpr const char* kTypeName = "UiScrollingText";

    struct Segment
    {
        int alignment = 0;
        std::string text;
    };
    typedef std::vector<Segment> Line;

    ~UiScrollingText() override;

    // Common fields, "speed", "loop", "format" > "line"..., "handlers".
    void Serialize(SerializerBase* serializer) override;
    void Draw() override;
    bool OnUiEvent(int, UiEventArgs*) override { return false; }
    UiElement* Clone() const override;
    // The first activation joins the UI updatables; nothing else.
    void SetActive(bool active) override;
    // Leaves the UI updatables, then releases children and handlers as every element does.
    void ReleaseTree() override;

    // IUiUpdatable
    void Update(float dt) override;

    float GetOffset() const { return offset_; }
    void SetOffset(float offset) { offset_ = offset; }
    float GetSpeed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    bool GetLoop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    const std::vector<Line>& GetLines() const { return lines_; }
    void SetLines(const std::vector<Line>& lines) { lines_ = lines; }
    bool IsRegisterPending() const { return registerPending_; }

private:
    float offset_ = 0.0f;
    std::vector<Line> lines_;
    bool registerPending_ = true;
    float speed_ = 1.0f;
    bool loop_ = true;
};

} // namespace Tamrik
