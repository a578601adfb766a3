#include "engine/core/CoreBindings.h"

namespace Tamrik
{

void BuildCoreBindingTables()
{
    // Each reflected class of the core touches its table here.
}

} // namespace Tamrik
