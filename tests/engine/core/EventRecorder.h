/*
 * Records the events sent through an EventTable as text that tests can compare. Construction
 * subscribes to each given name and destruction unsubscribes, so the table must outlive the
 * recorder. The four Invoke overloads all end in Record, which appends to the list that Take hands
 * out.
 */
#pragma once

#include "engine/core/EventTable.h"
#include "engine/core/IInvocable.h"

#include <string>
#include <vector>

namespace Tamrik
{

// Listens to a few event names and keeps every call as "Name(arg,arg)" text, so a test
// can compare whole sequences at once.
class EventRecorder : public IInvocable
{
public:
    // The loop reads names_, since the parameter has been moved from.
    EventRecorder(EventTable& table, std::vector<std::string> names) : table_(table), names_(std::move(names))
    {
        for (const std::string& name : names_)
        {
            table_.Subscribe(name, this);
        }
    }
    ~EventRecorder() override
    {
        for (const std::string& name : names_)
        {
            table_.Unsubscribe(name, this);
        }
    }

    // The result Variant is left untouched.
    bool Invoke(const char* name, const ArgList& args, Variant&) override { return Record(name, args); }
    bool Invoke(const char* name, const ArgList& args) override { return Record(name, args); }
    bool Invoke(const char* name, Variant&) override { return Record(name, EmptyArgs()); }
    bool Invoke(const char* name) override { return Record(name, EmptyArgs()); }

    // The calls so far, then forgets them.
    std::vector<std::string> Take()
    {
        std::vector<std::string> calls;
        calls.swap(calls_);
        return calls;
    }

private:
    // Arguments true and unsigned 3 give "Name(true,3u)"; none give "Name()".
    bool Record(const char* name, const ArgList& args)
    {
        std::string call = std::string(name) + "(";
        for (size_t i = 0; i < args.size(); ++i)
        {
            call += (i > 0 ? "," : "") + Describe(args[i]);
        }
        calls_.push_back(call + ")");
        return true;
    }

    // The marks keep types apart: 5 reads "5u" as UInt, "uc5" as UChar and "5" otherwise.
    static std::string Describe(const Variant& v)
    {
        switch (v.GetType())
        {
        case VariantType::Bool:
            return v.ToBool() ? "true" : "false";
        case VariantType::UInt:
            return std::to_string(v.ToUInt()) + "u";
        case VariantType::UChar:
            return "uc" + std::to_string(v.ToInt());
        default:
            return std::to_string(v.ToInt());
        }
    }

    EventTable& table_;
    std::vector<std::string> names_;
    std::vector<std::string> calls_;
};

} // namespace Tamrik
