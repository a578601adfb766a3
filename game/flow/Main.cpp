// The program's entry: builds the core and its fourteen systems in their fixed order,
// applies the stored options, registers the game, and runs until the loop ends.
#include "engine/core/EngineCore.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/StopRequest.h"
#include "game/program/Program.h"

int main(int, char**)
{
    // First of all: from here on a stop request only sets a flag, which the core checks
    // between its start-up steps and before each frame.
    Tamrik::Platform::InstallStopHandlers();
    // The res tree under the working directory, else the one the program was installed with.
    Tamrik::Platform::ChangeToDataFolder(BRELLOMAR_DATA_DIR);

    Morv::BuildProgramTables();
    Tamrik::EngineCore* core = Morv::BuildProgram().core;
    core->Initialize();
    core->Run();
    core->Shutdown();
    // A window that could not open has said why on stderr.
    const int status = core->HasStartUpFailed() ? 1 : 0;
    delete core;
    return status;
}
