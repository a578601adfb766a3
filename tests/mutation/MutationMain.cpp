// Damaged data through the whole program: each seed damages one file of a fresh copy of
// the res tree (Mutator.h), and the program is started from that copy in a process of its
// own, with pictures off. Its first scene must be drawn (more than one colour) and answer a
// key; then it is played on the keys of a replay for a while and asked to stop (SIGTERM).
// It must end with status 0 within its time (no crash, no hang, no sanitizer report), or
// refuse to start with status 1 and a line on stderr that names the damaged file.
// README.md beside this file says how to run more seeds by hand.
//
//   brellomar_mutation SEEDS [--file FILE] [--res DIR] [--drive REPLAY]... [--frames N] [--limit SECONDS]
//                      [--keep DIR]
//   brellomar_mutation play ROOT REPLAY FRAMES     (one run, in the process the above starts)
//
// SEEDS is N or FIRST-LAST. Without --file a seed also picks the file (the files in turn);
// with it (a path below res/) every seed damages that file. Exit status: 0 every run
// passed, 1 some failed, 2 wrong use, 77 skipped (no X display outside CI).
#include "engine/core/EngineCore.h"
#include "engine/core/KeyCode.h"
#include "engine/platform/StopRequest.h"
#include "tests/mutation/Mutator.h"
#include "tests/replay/Playback.h"
#include "tests/replay/ReplayFile.h"
#include "tests/replay/ReplayGame.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Status of a run that could not start the program at all.
const int kNoStart = 3;
// Status of a run whose first scene showed nothing or took no key, or that came to a
// screen where nothing moves on.
const int kDeadMenu = 4;
// What a run says when its menu showed only on the UI's hot key.
const char* const kHiddenMenu = "the menu: shown only after F10";

int Usage()
{
    std::cerr << "use: brellomar_mutation SEEDS [--file FILE] [--res DIR] [--drive REPLAY]... [--frames N]"
                 " [--limit SECONDS] [--keep DIR]\n";
    return 2;
}

// How many colours the picture shows, counted up to two.
int Colours(const Headless::Frame& picture)
{
    for (size_t i = 4; i + 4 <= picture.rgba.size(); i += 4)
    {
        if (std::memcmp(&picture.rgba[i], &picture.rgba[0], 3) != 0)
        {
            return 2;
        }
    }
    return picture.Empty() ? 0 : 1;
}

void Tap(Replay::ReplayGame& game, Tamrik::KeyCode key)
{
    game.Key(key, true);
    game.Frame();
    game.Key(key, false);
    game.Frame();
}

// The first scene as a player meets it: drawn in more than one colour, and answering a
// key by moving its focus (Down, then back Up) or by going on to another scene (Return).
bool MenuAnswers(Replay::ReplayGame& game, std::string& why)
{
    game.Frame();
    game.PictureNextFrame();
    if (!game.Frame())
    {
        why = "the program ended before its first picture";
        return false;
    }
    int colours = Colours(game.LastPicture());
    if (colours == 1)
    {
        // A UI hidden in so many words shows on F10; the program must have said so.
        Tap(game, Tamrik::kKeyF10);
        game.PictureNextFrame();
        game.Frame();
        colours = Colours(game.LastPicture());
        if (colours >= 2)
        {
            std::cerr << kHiddenMenu << '\n';
        }
    }
    if (colours < 2)
    {
        why = colours == 0 ? "no picture could be read" : "its first picture is all one colour";
        return false;
    }
    const std::string focus = game.View().focus;
    const std::vector<std::string> scenes = game.View().scenes;
    Tap(game, Tamrik::kKeyDown);
    game.Frame();
    if (game.View().focus != focus || game.View().scenes != scenes)
    {
        Tap(game, Tamrik::kKeyUp);
        return true;
    }
    Tap(game, Tamrik::kKeyReturn);
    for (int i = 0; i < 10 && game.View().scenes == scenes && game.View().focus == focus; ++i)
    {
        game.Frame();
    }
    if (game.View().focus != focus || game.View().scenes != scenes || !game.Running())
    {
        return true;
    }
    why = "its first scene takes no key (Down and Return change nothing)";
    return false;
}

// What a player sees move on: the scenes, the focus, the level and the player.
std::string Shown(const Replay::GameView& v)
{
    std::ostringstream line;
    for (const std::string& scene : v.scenes)
    {
        line << scene << ' ';
    }
    line << '|' << v.focus << '|' << v.level << '|' << v.worldPaused << v.caught << v.player << '|'
         << static_cast<int>(v.x) << ' ' << static_cast<int>(v.y);
    return line.str();
}

// Where the drive left the program, a player can still go on: within five seconds the
// picture moves on by itself or on Escape, Return, Down, or walking right or left. A
// screen that waits for a level that never comes ("Get ready" over an empty level list)
// does none of these.
bool MovesOn(Replay::ReplayGame& game, std::string& why)
{
    const std::string before = Shown(game.View());
    struct Step
    {
        int frame;
        Tamrik::KeyCode key;
        bool pressed;
    };
    const Step steps[] = {{1, Tamrik::kKeyEscape, true},  {2, Tamrik::kKeyEscape, false},
                          {60, Tamrik::kKeyReturn, true}, {61, Tamrik::kKeyReturn, false},
                          {120, Tamrik::kKeyDown, true},  {121, Tamrik::kKeyDown, false},
                          {180, Tamrik::kKeyRight, true}, {210, Tamrik::kKeyRight, false},
                          {240, Tamrik::kKeyLeft, true},  {270, Tamrik::kKeyLeft, false}};
    size_t next = 0;
    for (int frame = 1; frame <= 300; ++frame)
    {
        for (; next < sizeof steps / sizeof steps[0] && steps[next].frame == frame; ++next)
        {
            game.Key(steps[next].key, steps[next].pressed);
        }
        if (!game.Frame() || Shown(game.View()) != before)
        {
            return true;
        }
    }
    why = "nothing moves on in 5 s, on Escape, Return, Down, Right or Left (" + before + ")";
    return false;
}

// One run: the program from root, its first scene judged, the replay's keys up to frames,
// the screen it comes to judged, then a stop request, answered as the program's entry
// answers one.
int Play(const std::string& root, const std::string& drivePath, int frames)
{
    Tamrik::Platform::InstallStopHandlers();
    Replay::ReplayScript drive;
    std::ifstream in(drivePath);
    std::string error;
    if (!in || !Replay::ParseReplay(in, drive, error))
    {
        std::cerr << "cannot read the drive " << drivePath << ": " << error << '\n';
        return 2;
    }
    Replay::ReplayGame game;
    game.SetPictures(false);
    if (!game.Start(root, 1, error))
    {
        // The program's own refusal (it has said why) ends with the status its entry gives.
        const bool refused = game.Systems().core != nullptr && game.Systems().core->HasStartUpFailed();
        std::cerr << "the game did not start: " << error << '\n';
        game.Finish();
        return refused ? 1 : kNoStart;
    }
    std::string dead;
    if (!MenuAnswers(game, dead))
    {
        std::cerr << "the menu: " << dead << '\n';
        game.Finish();
        return kDeadMenu;
    }
    // The drive's frames count from here.
    const int offset = game.FrameNumber();
    // A level the damaged list no longer holds: play goes on from the menu.
    if (!drive.start.empty() && !game.StartAtLevel(drive.start, error))
    {
        std::cerr << error << '\n';
    }
    size_t next = 0;
    while (game.FrameNumber() < frames && !Tamrik::Platform::IsStopRequested())
    {
        const int frame = game.FrameNumber() + 1 - offset;
        for (; next < drive.events.size() && drive.events[next].frame <= frame; ++next)
        {
            game.Key(drive.events[next].key, drive.events[next].pressed);
        }
        if (!game.Frame())
        {
            break; // the program ended by itself, as the damaged data led it to
        }
    }
    std::string stuck;
    if (game.Running() && !Tamrik::Platform::IsStopRequested() && !MovesOn(game, stuck))
    {
        std::cerr << "the last screen: " << stuck << '\n';
        game.Finish();
        return kDeadMenu;
    }
    raise(SIGTERM);
    // The frame loop sees the request before its next pass and ends.
    game.Systems().core->Run();
    game.Finish();
    return 0;
}

struct Run
{
    uint64_t seed = 0;
    Mutation::Damage damage;
    int status = 0;
    bool hung = false;
    double seconds = 0;
    std::string output;
};

// Whether a line of the program's output names the file (by its leaf name) with a reason,
// as "brellomar: PATH: REASON".
bool NamesFile(const std::string& output, const std::string& file)
{
    const std::string leaf = fs::path(file).filename().string();
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        const size_t at = line.find(leaf + ": ");
        if (line.compare(0, 11, "brellomar: ") == 0 && at != std::string::npos &&
            at + leaf.size() + 2 < line.size())
        {
            return true;
        }
    }
    return false;
}

// What went wrong in a run, or empty when it passed: status 0, or status 1 with a line
// naming the damaged file.
std::string Verdict(const Run& run)
{
    if (run.hung)
    {
        return "did not end in its time";
    }
    const bool named = NamesFile(run.output, run.damage.file);
    if (run.status == 0 && run.output.find(kHiddenMenu) != std::string::npos && !named)
    {
        return "a menu shown only after F10, without a line naming " + run.damage.file;
    }
    if (run.status == 0 || (run.status == 1 && named))
    {
        return std::string();
    }
    if (run.status == 1)
    {
        return "status 1 without a line naming " + run.damage.file;
    }
    if (run.status == kDeadMenu)
    {
        return "a screen that shows nothing or takes no key";
    }
    return "status " + std::to_string(run.status);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Starts this program's "play" in a process of its own and waits up to limit seconds; a
// run past its time is asked to stop, and killed when it does not within five seconds.
void Judge(const std::string& self, const std::string& root, const std::string& drive, int frames, double limit,
           Run& run)
{
    const std::string log = root + "/output.txt";
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0)
    {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
        {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        const std::string count = std::to_string(frames);
        execl(self.c_str(), self.c_str(), "play", root.c_str(), drive.c_str(), count.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(); };
    int status = 0;
    bool asked = false;
    while (waitpid(child, &status, WNOHANG) == 0)
    {
        if (!asked && elapsed() > limit)
        {
            kill(child, SIGTERM);
            asked = true;
            run.hung = true;
        }
        if (asked && elapsed() > limit + 5)
        {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.seconds = elapsed();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.output = ReadAll(log);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "play") == 0)
    {
        long frames = 0;
        if (!Replay::ParseInt(argv[4], 1, 100000000, frames))
        {
            return Usage();
        }
        return Play(argv[2], argv[3], static_cast<int>(frames));
    }
    long first = 0;
    long last = 0;
    if (argc < 2 || !Replay::ParseSeeds(argv[1], first, last))
    {
        return Usage();
    }
    std::string resRoot = ".";
    std::vector<std::string> drives;
    std::string keep;
    std::string file;
    long frames = 600;
    long limit = 60;
    for (int i = 2; i < argc; i += 2)
    {
        const std::string option = argv[i];
        if (i + 1 >= argc)
        {
            return Usage();
        }
        const std::string value = argv[i + 1];
        if (option == "--res")
        {
            resRoot = value;
        }
        else if (option == "--drive")
        {
            drives.push_back(fs::absolute(value).string());
        }
        else if (option == "--keep")
        {
            keep = value;
        }
        else if (option == "--file")
        {
            file = value;
        }
        else if (option == "--frames" && Replay::ParseInt(value, 1, 100000000, frames))
        {
        }
        else if (option == "--limit" && Replay::ParseInt(value, 1, 100000, limit))
        {
        }
        else
        {
            return Usage();
        }
    }
    if (drives.empty())
    {
        std::cerr << "give at least one --drive REPLAY\n";
        return 2;
    }
    int status = 0;
    if (!Replay::HaveDisplay(status))
    {
        return status;
    }
    const std::string self = fs::canonical("/proc/self/exe").string();
    const fs::path res = fs::path(resRoot) / "res";
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : (fs::exists("/dev/shm") ? "/dev/shm" : "/tmp");

    int failed = 0;
    for (long seed = first; seed <= last; ++seed)
    {
        std::string root = base + "/brellomar-mutation-XXXXXX";
        if (mkdtemp(&root[0]) == nullptr)
        {
            std::cerr << "cannot make a folder like " << root << '\n';
            return 1;
        }
        std::error_code error;
        fs::copy(res, fs::path(root) / "res", fs::copy_options::recursive, error);
        Run run;
        run.seed = static_cast<uint64_t>(seed);
        const bool damaged = file.empty() ? Mutation::DamageTree(root + "/res", run.seed, run.damage)
                                          : Mutation::DamageFile(root + "/res", file, run.seed, run.damage);
        if (error || !damaged)
        {
            std::cerr << "cannot damage a copy of " << res << ": " << (error ? error.message() : run.damage.what)
                      << '\n';
            fs::remove_all(root, error);
            return 1;
        }
        const std::string& drive = drives[run.seed % drives.size()];
        Judge(self, root, drive, static_cast<int>(frames), static_cast<double>(limit), run);
        const std::string verdict = Verdict(run);
        const bool passed = verdict.empty();
        std::printf("seed %ld: %s %s: %s (%.1f s)\n", seed, run.damage.file.c_str(), run.damage.what.c_str(),
                    passed ? (run.status == 0 ? "ok" : "ok, refused") : verdict.c_str(), run.seconds);
        if (!passed)
        {
            ++failed;
            std::printf("    drive %s; again: brellomar_mutation %ld%s --res %s --drive %s\n", drive.c_str(),
                        seed, file.empty() ? "" : (" --file " + file).c_str(), resRoot.c_str(),
                        drive.c_str());
            std::istringstream lines(run.output);
            std::vector<std::string> tail;
            for (std::string line; std::getline(lines, line);)
            {
                tail.push_back(line);
            }
            for (size_t i = tail.size() > 30 ? tail.size() - 30 : 0; i < tail.size(); ++i)
            {
                std::printf("    | %s\n", tail[i].c_str());
            }
        }
        std::fflush(stdout);
        if (!passed && !keep.empty())
        {
            const fs::path kept = fs::path(keep) / ("seed-" + std::to_string(seed));
            fs::remove_all(kept, error);
            fs::create_directories(kept.parent_path(), error);
            fs::copy(root, kept, fs::copy_options::recursive, error);
        }
        fs::remove_all(root, error);
    }
    std::printf("%ld runs, %d failed\n", last - first + 1, failed);
    return failed == 0 ? 0 : 1;
}
