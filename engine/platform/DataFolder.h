#pragma once

#include <string>

namespace Tamrik
{
namespace Platform
{

// The program reads its "res" tree under the working directory. Started from anywhere
// else (a desktop menu starts it in the home folder), it looks for the tree, in order:
//   1. under the working directory: it stays there;
//   2. in the data folder of an installation laid out around the executable
//      (<prefix>/bin/program and <prefix>/share/brellomar/res), wherever that prefix
//      was moved to;
//   3. beside the executable, in its own folder or the one above it (a build tree,
//      or an unpacked folder);
//   4. in the data folder the program was built to be installed into.
// Answers the folder that holds "res" (as an absolute path), or "" to stay where it is:
// the working directory holds it, or nothing does.
std::string FindDataFolder(const std::string& executablePath, const std::string& installedDataFolder);

// The path of the running program (from /proc/self/exe), or "" when unknown.
std::string GetExecutablePath();

// Changes the working directory to FindDataFolder's answer for this program. True when
// the working directory holds "res" afterwards.
bool ChangeToDataFolder(const std::string& installedDataFolder);

} // namespace Platform
} // namespace Tamrik
