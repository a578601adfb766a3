#include "engine/core/GameAction.h"

#include <mutex>
#include <new>

namespace Tamrik
{

namespace
{

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

const std::size_t kGrain = 16;   // sizes are rounded up to this
const std::size_t kClasses = 16; // up to 256 bytes; larger actions use the heap directly
const std::size_t kChunk = 32;   // blocks taken from the heap at once

struct FreeBlock
{
    FreeBlock* next;
};

struct Pool
{
    std::mutex mutex;
    FreeBlock* free[kClasses] = {};
    bool filled = false;
};

// Never deleted: actions deleted during the program's exit still have somewhere to go.
Pool& ThePool()
{
    static Pool* pool = new Pool();
    return *pool;
}

void Refill(Pool& pool, std::size_t sizeClass)
{
    const std::size_t blockSize = (sizeClass + 1) * kGrain;
    char* chunk = static_cast<char*>(::operator new(blockSize * kChunk));
    for (std::size_t i = 0; i < kChunk; ++i)
    {
        FreeBlock* block = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
        block->next = pool.free[sizeClass];
        pool.free[sizeClass] = block;
    }
}

std::size_t SizeClass(std::size_t size)
{
    return size == 0 ? 0 : (size - 1) / kGrain;
}

} // namespace

void* GameAction::operator new(std::size_t size)
{
    const std::size_t sizeClass = SizeClass(size);
    if (!kPooled || sizeClass >= kClasses)
    {
        return ::operator new(size);
    }
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (!pool.filled)
    {
        // Every size at the first action (the program's start): the first action of a
        // kind in play then finds its block already there.
        for (std::size_t c = 0; c < kClasses; ++c)
        {
            Refill(pool, c);
        }
        pool.filled = true;
    }
    if (pool.free[sizeClass] == nullptr)
    {
        Refill(pool, sizeClass);
    }
    FreeBlock* block = pool.free[sizeClass];
    pool.free[sizeClass] = block->next;
    return block;
}

void GameAction::operator delete(void* block, std::size_t size)
{
    if (block == nullptr)
    {
        return;
    }
    const std::size_t sizeClass = SizeClass(size);
    if (!kPooled || sizeClass >= kClasses)
    {
        ::operator delete(block);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free[sizeClass];
    pool.free[sizeClass] = freed;
}

TAMRIK_DEFINE_BINDING_TABLE(GameAction)

void GameAction::RegisterBindings(ClassBindings&) {}

GameAction::GameAction(const GSlotMapKey& owner) : owner_(owner) {}

GameAction::~GameAction() = default;

void GameAction::SetFixedInterval(bool enabled, float interval)
{
    fixedInterval_ = enabled;
    interval_ = interval;
}

int GameAction::Step(float dt)
{
    if (finished_)
    {
        return kFinished;
    }
    if (!fixedInterval_)
    {
        return Update(dt);
    }
    accumulator_ += dt;
    // One step a frame at most: a long frame leaves its remainder for the next ones.
    if (interval_ < accumulator_)
    {
        accumulator_ -= interval_;
        return Update(interval_);
    }
    return kContinue;
}

} // namespace Tamrik
