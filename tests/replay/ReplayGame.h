#pragma once

// The whole program as players get it (the shared program builder, the real res tree,
// the real window under Xvfb), made to run the same way every time:
// - every frame lasts exactly 1/60 s, or as the run's FrameTime says: the process's clock
//   counts frame times, so the core's frame timer and every stopwatch of the game read
//   game time, never the wall clock; that also fixes the random seed, which the core takes
//   from that clock;
// - sound is mixed on game time, so sounds end (and their callbacks fire) on the same
//   frame every run;
// - the menus' navigation does not pause the thread;
// - no pads are read, and nothing the X server reports (focus, pointer, keys, closing)
//   reaches the game: only the replay's own key events, pushed into SDL's queue just
//   before the frame whose input system drains it.
#include "engine/core/KeyCode.h"
#include "game/program/Program.h"
#include "tests/headless/FrameCapture.h"
#include "tests/replay/FrameTime.h"
#include "tests/replay/GameView.h"
#include "tests/replay/Invariants.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Replay
{

class ReplayGame
{
public:
    ReplayGame();
    ~ReplayGame();

    // Starts the program from resRoot (the folder holding res/) with its own, empty
    // user-data folder, its window drawn at scale (0: as "Window.cfg" says; drawing small
    // is much faster on a software rasterizer and changes nothing in play); false with a
    // reason when it cannot.
    bool Start(const std::string& resRoot, int scale, std::string& error);
    // With pictures off every frame still draws, but GL is clipped to one pixel so the
    // software rasterizer has next to nothing to fill (frames with a shot still draw
    // whole); set before Start.
    void SetPictures(bool pictures) { pictures_ = pictures; }
    // How long each frame lasts on the game's clock (1/60 s unless set); set before Start.
    void SetFrameTime(const FrameTime& frameTime) { frameTime_ = frameTime; }
    const FrameTime& GetFrameTime() const { return frameTime_; }
    // With pictures off, frames first to last (counted from 1) are drawn whole all the
    // same, so a long full picture can be drawn a stretch at a time.
    void SetWholeFrames(int first, int last)
    {
        wholeFirst_ = first;
        wholeLast_ = last;
    }
    // Shuts the program down the way its entry does.
    void Finish();

    // Goes to the level-start scene of level, as the level select's Return does, so play
    // can begin at any level of the list; false when the list does not hold it.
    bool StartAtLevel(const std::string& level, std::string& error);
    // From the main menu into the list's first level as a player goes there (Down, Up,
    // Return, each held two frames), then frames until the HUD is on top; false, with the
    // scenes, when it is not within 600 frames.
    bool EnterFirstLevel(std::string& error);
    // The tests' start: the program from the repository's res tree (BRELLOMAR_SOURCE_DIR,
    // else the working folder) at scale 1, then EnterFirstLevel.
    bool StartToHud(std::string& error);
    // The folder holding the repository's res tree for tests.
    static std::string SourceRoot();
    // The key changes delivered before the next frame.
    void Key(Tamrik::KeyCode key, bool pressed);
    // Runs one frame; answers false when the program has ended (no frame is run then).
    bool Frame();
    // The next frame draws into this picture file.
    void ShotNextFrame(const std::string& path);
    // The next frame is drawn whole and read back into LastPicture (no file).
    void PictureNextFrame() { pictureNext_ = true; }
    // The picture of the last frame that was read back; empty before any.
    const Headless::Frame& LastPicture() const { return capture_.Last(); }

    const GameView& View() const { return view_; }
    // The first thing that did not hold after a frame (Invariants.h); empty while all did.
    const std::string& Violation() const { return invariants_.Violation(); }
    // Looks on after a violation (tests that set a scene up by hand).
    void ClearViolation() { invariants_.Clear(); }
    // Runs the next frame with its picture written into folder (the system's temporary
    // folder when empty), for a failure found after this one; answers the picture's path,
    // empty when the program has ended.
    std::string ShootNextFrame(const std::string& folder, const std::string& why);
    // The program's systems, for tests that set a scene up (null until started).
    const Morv::ProgramSystems& Systems() const { return systems_; }
    int FrameNumber() const { return view_.frame; }
    bool Running() const;
    // The keys held down now, by the replay's own presses and releases.
    const std::vector<Tamrik::KeyCode>& HeldKeys() const { return held_; }

    // The user-data folder of this run, where the save file is written.
    const std::string& DataFolder() const { return dataHome_; }
    // Reads the save file's record of level; false when there is none.
    bool ReadSave(const std::string& level, int& coins, int& facts, bool& perfect, bool& complete) const;
    // Coin and arti-fact counts of level's header.
    bool LevelCounts(const std::string& level, int& coins, int& facts) const;
    // The win scene has been on top of the stack since this frame (0: never).
    int WinSceneFrame() const { return winSceneFrame_; }
    // The state of the level as it stood at the end of the frame of the last win (for the
    // epilogue, which reloads the level within that frame: as it stood at the win).
    const GameView& ViewAtWin() const { return atWin_; }

    // A hash over every frame's state so far, and a file that gets every frame's line.
    uint64_t TraceHash() const { return traceHash_; }
    bool TraceTo(const std::string& path);

private:
    class WinListener;

    void Observe();
    // The level's counters as the game holds them now.
    void ReadLevel(GameView& v) const;
    bool Rescale(int scale, std::string& error);

    Morv::ProgramSystems systems_;
    bool started_ = false;
    bool pictures_ = true;
    FrameTime frameTime_;
    int wholeFirst_ = 1;
    int wholeLast_ = 0;
    std::string dataHome_;
    std::vector<Tamrik::KeyCode> held_;
    std::vector<std::pair<Tamrik::KeyCode, bool>> pending_;
    std::vector<std::pair<Tamrik::KeyCode, bool>> delivered_; // before the last frame
    GameView view_;
    GameView before_; // after the frame before the last
    Invariants invariants_;
    GameView atWin_;
    int winSceneFrame_ = 0;
    uint64_t traceHash_ = 1469598103934665603ull;
    FILE* trace_ = nullptr;
    Headless::FrameCapture capture_;
    std::string shotPath_;
    bool pictureNext_ = false;
    WinListener* winListener_ = nullptr;
};

} // namespace Replay
