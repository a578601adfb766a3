#pragma once

// What a replay can see of the game after a frame: the scene stack, the level and its
// counters, and the player. Filled from the game's own state, never from the picture.
#include <cstdint>
#include <string>
#include <vector>

namespace Replay
{

struct GameView
{
    int frame = 0;
    // The game's clock at the end of the frame, in FrameTime counts, and the same in
    // standard frames of 1/60 s (what a route's and a condition's "frame" counts): equal
    // to frame at the standard frame time.
    uint64_t clock = 0;
    int tick = 0;
    bool running = true;
    bool worldPaused = false;
    std::vector<std::string> scenes; // bottom first
    std::string focus;               // the focused element of the top scene; empty for none
    std::string level;               // the level list's entry of the current level
    bool levelLoaded = false;        // a level has been loaded in this run

    // The level's counters.
    int coins = 0;
    int coinTotal = 0;
    int facts = 0;
    int factTotal = 0;
    int captures = 0;
    bool perfect = false;
    float meter = 0.0f;
    bool fullAlert = false;
    int wins = 0;         // frames with a win event in this run
    int lastWinFrame = 0; // frame of the last of them
    // How the last win came: "level", "boss", "no-alarm" or "epilogue" (the final
    // dialogue's end, shown as the credits over the main menu); empty before a win.
    std::string winKind;

    // The player, when one exists.
    bool player = false;
    float x = 0.0f;
    float y = 0.0f;
    bool grounded = false;
    bool climbing = false;
    bool jumping = false;
    bool swinging = false;
    bool hiding = false;
    bool lit = false;
    bool caught = false;
    bool carrying = false;

    // Every other object of the level that has a position, in the object manager's order:
    // what a route waits on ("guard.x", "mummy.dist"), never written to a trace.
    struct Thing
    {
        std::string name;
        float x = 0.0f;
        float y = 0.0f;
        float vx = 0.0f; // its body's velocity; 0 without one
        float vy = 0.0f;
        int facing = 0; // guards, dogs and mummies: 1 right, -1 left; others 0
    };
    std::vector<Thing> things;

    const std::string& TopScene() const;
    // One line for people: frame, player, counters and scenes.
    std::string Describe() const;
    // One line that holds every field exactly (floats in hexadecimal), for traces.
    std::string TraceLine() const;
};

} // namespace Replay
