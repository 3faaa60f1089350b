#include "platform/LocalMemory.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace vantor {

namespace {

struct Block {
    std::unique_ptr<unsigned char[]> data;
    qint64 size = 0;
    unsigned locks = 0;
};

struct Table {
    std::mutex lock;
    std::map<HLOCAL, Block> blocks;
    HLOCAL next = 0x10000;
};

Table &table()
{
    static Table t;
    return t;
}

// Blocks larger than this are refused.
constexpr qint64 kMaxBlock = qint64(1) << 30;

} // namespace

HLOCAL LocalAlloc(qint64 size)
{
    if (size < 0 || size > kMaxBlock)
        return 0;
    Block b;
    b.data.reset(new (std::nothrow) unsigned char[size_t(size) + 1]());
    if (!b.data)
        return 0;
    b.size = size;
    Table &t = table();
    std::lock_guard g(t.lock);
    const HLOCAL h = t.next;
    t.next += 8;
    t.blocks.emplace(h, std::move(b));
    return h;
}

HLOCAL LocalAllocCopy(const void *data, qint64 size)
{
    const HLOCAL h = LocalAlloc(size);
    if (h && size > 0) {
        std::lock_guard g(table().lock);
        std::memcpy(table().blocks[h].data.get(), data, size_t(size));
    }
    return h;
}

unsigned LocalFlags(HLOCAL h)
{
    Table &t = table();
    std::lock_guard g(t.lock);
    auto it = t.blocks.find(h);
    return it == t.blocks.end() ? LMEM_INVALID_HANDLE : (it->second.locks & 0xFF);
}

unsigned char *LocalLock(HLOCAL h)
{
    Table &t = table();
    std::lock_guard g(t.lock);
    auto it = t.blocks.find(h);
    if (it == t.blocks.end())
        return nullptr;
    if (it->second.locks < 0xFF)
        ++it->second.locks;
    return it->second.data.get();
}

int LocalUnlock(HLOCAL h)
{
    Table &t = table();
    std::lock_guard g(t.lock);
    auto it = t.blocks.find(h);
    if (it == t.blocks.end() || it->second.locks == 0)
        return 0;
    return int(--it->second.locks);
}

qint64 LocalSize(HLOCAL h)
{
    Table &t = table();
    std::lock_guard g(t.lock);
    auto it = t.blocks.find(h);
    return it == t.blocks.end() ? 0 : it->second.size;
}

HLOCAL LocalFree(HLOCAL h)
{
    Table &t = table();
    std::lock_guard g(t.lock);
    return t.blocks.erase(h) ? 0 : h;
}

} // namespace vantor
