#pragma once

#include <string>

namespace Tamrik
{

// One linked GL program made of a vertex and a fragment shader, with the sources kept so
// it can be built again after the GL context was recreated.
class Shader
{
public:
    Shader();
    ~Shader();

    // Stores both sources and builds a new program from them (the old one is deleted).
    // Compile and link failures are not reported: the program is used as it is.
    void Build(const std::string& fragmentSource, const std::string& vertexSource);

    unsigned GetProgram() const { return program_; }
    const std::string& GetFragmentSource() const { return fragmentSource_; }
    const std::string& GetVertexSource() const { return vertexSource_; }
    const std::string& GetFragmentFile() const { return fragmentFile_; }
    const std::string& GetVertexFile() const { return vertexFile_; }
    void SetFiles(const std::string& fragmentFile, const std::string& vertexFile);

private:
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    unsigned program_;
    std::string fragmentSource_;
    std::string vertexSource_;
    std::string fragmentFile_;
    std::string vertexFile_;
};

} // namespace Tamrik
