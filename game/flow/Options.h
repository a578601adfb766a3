#pragma once

#include <string>

namespace Morv
{

// The player's display and sound choices, kept in "morv.opt" between runs.
struct Options
{
    int width = 0; // 0 by 0 asks the window for the native desktop size
    int height = 0;
    bool fullscreen = true;
    bool mute = false;
};

// The one record of the program, made with the defaults on first use and deleted at
// exit.
Options& GetOptions();

// Where the options file lies ("morv.opt" in the game's folder of the user's data folder).
std::string OptionsFilePath();

// Fills options from the options file. A missing or broken file gives the defaults.
void LoadOptions(Options& options);

// Replaces the options file with options. A failed write leaves the old file whole and
// answers false; callers ignore it.
bool SaveOptions(const Options& options);

} // namespace Morv
