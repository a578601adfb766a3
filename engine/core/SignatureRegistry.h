#pragma once

#include "engine/core/Variant.h"

#include <exception>
#include <map>
#include <string>
#include <vector>

namespace Tamrik
{

// One method name bound with two different argument lists.
class TypeMismatch : public std::exception
{
public:
    const char* what() const noexcept override { return "TypeMismatch"; }
};

// Keeps one argument signature per method name across the whole program.
class SignatureRegistry
{
public:
    static SignatureRegistry& Instance();

    // Throws TypeMismatch when the name is known with other argument types.
    void Register(const std::string& name, const std::vector<VariantType>& argumentTypes);

    const std::vector<VariantType>* Find(const std::string& name) const;

private:
    SignatureRegistry() = default;
    std::map<std::string, std::vector<VariantType>> signatures_;
};

} // namespace Tamrik
