/*
 * Builds UI event handlers by type name from registered builders and remembers each one it made. A
 * handler leaves the created set through Release, Forget or DeleteCreated, and the destructor
 * deletes those still in it. The singleton comes into being on the first GetInstance call.
 */
#include "engine/ui/UiEventHandlerFactory.h"

namespace Tamrik
{

namespace
{

UiEventHandlerFactory* g_factory = nullptr;

} // namespace

UiEventHandlerFactory::UiEventHandlerFactory()
{
    g_factory = this;
}

// Works through g_factory instead of GetInstance, so deleting a handler neither creates the
// factory nor reaches into a destroyed one.
void UiEventHandlerFactory::Forget(UiEventHandlerBase* handler)
{
    if (g_factory != nullptr)
    {
        g_factory->created_.erase(handler);
    }
}

UiEventHandlerFactory& UiEventHandlerFactory::GetInstance()
{
    static UiEventHandlerFactory instance;
    return instance;
}

UiEventHandlerFactory::~UiEventHandlerFactory()
{
    DeleteCreated();
    builders_.clear();
    g_factory = nullptr;
}

bool UiEventHandlerFactory::RegisterBuilder(Builder* builder)
{
    if (builder == nullptr)
    {
        return false;
    }
    const std::string name = builder->GetName();
    return RegisterUiBuilder(name, builders_, builder);
}

UiEventHandlerBase* UiEventHandlerFactory::Create(const std::string& name)
{
    auto it = builders_.find(name);
    if (it == builders_.end())
    {
        return nullptr;
    }
    UiEventHandlerBase* handler = it->second->Create();
    if (handler != nullptr)
    {
        created_.insert(handler);
    }
    return handler;
}

void UiEventHandlerFactory::DeleteCreated()
{
    // Taken out before deletion: a handler's destructor may look at the set.
    while (!created_.empty())
    {
        // Starts again from begin() because the delete re-enters created_ through Forget.
        UiEventHandlerBase* handler = *created_.begin();
        created_.erase(created_.begin());
        delete handler;
    }
}

} // namespace Tamrik
