/*
 * Owns one GL program for its lifetime: each build swaps the old program for a new one through the
 * current GlDevice, which must still be usable when the destructor runs.
 */
#include "engine/world/render/Shader.h"

#include "engine/world/render/GlDevice.h"

namespace Tamrik
{

Shader::Shader() : program_(0) {}

Shader::~Shader()
{
    if (program_ != 0)
    {
        GlDevice::Current().DeleteProgram(program_);
    }
}

void Shader::Build(const std::string& fragmentSource, const std::string& vertexSource)
{
    fragmentSource_ = fragmentSource;
    vertexSource_ = vertexSource;
    GlDevice& device = GlDevice::Current();
    if (program_ != 0)
    {
        device.DeleteProgram(program_);
    }
    program_ = device.BuildProgram(vertexSource_, fragmentSource_);
}

// Only records the names; the program and the kept sources stay as they are.
void Shader::SetFiles(const std::string& fragmentFile, const std::string& vertexFile)
{
    fragmentFile_ = fragmentFile;
    vertexFile_ = vertexFile;
}

} // namespace Tamrik
