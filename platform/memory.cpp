// SDL's allocations, with a few freed large blocks kept for the next one.
//
// The software renderer makes and frees scratch surfaces of up to several
// screens while it draws: a turned or mirrored picture, a stretched copy
// cut by the target's edge.  Allocators that map every large block afresh
// (the sanitizers' do, and glibc's below its adaptive threshold) then pay
// for fresh pages and their faults on every such draw.  Keeping the last
// few freed blocks and handing them out again makes those draws cost what
// their pixels cost.
#include <SDL.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "platform/internal.h"

namespace {

// Smaller blocks come from the allocators' own size classes.
constexpr size_t kLargeBlock = 128 * 1024;
constexpr int kKeptBlocks = 8;
constexpr size_t kKeptBytes = size_t{48} << 20;

struct KeptBlock {
    void* block;
    size_t size;
};

struct Original {
    SDL_malloc_func malloc;
    SDL_calloc_func calloc;
    SDL_realloc_func realloc;
    SDL_free_func free;
};

std::mutex gMutex;
Original gOriginal{};
KeptBlock gKept[kKeptBlocks];
int gKeptCount = 0;
size_t gKeptTotal = 0;

// The smallest kept block that holds `size` bytes without wasting more than
// as much again, taken out of the list; nullptr when none fits.
void* TakeKept(size_t size) {
    std::lock_guard<std::mutex> lock(gMutex);
    int best = -1;
    for (int i = 0; i < gKeptCount; ++i) {
        const size_t s = gKept[i].size;
        if (s >= size && s / 2 <= size && (best < 0 || s < gKept[best].size)) best = i;
    }
    if (best < 0) return nullptr;
    void* block = gKept[best].block;
    gKeptTotal -= gKept[best].size;
    for (int i = best + 1; i < gKeptCount; ++i) gKept[i - 1] = gKept[i];
    --gKeptCount;
    return block;
}

void* Malloc(size_t size) {
    if (size >= kLargeBlock)
        if (void* block = TakeKept(size)) return block;
    return gOriginal.malloc(size);
}

void* Calloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    const size_t total = count * size;
    if (total >= kLargeBlock) {
        if (void* block = TakeKept(total)) {
            std::memset(block, 0, total);
            return block;
        }
    }
    return gOriginal.calloc(count, size);
}

void* Realloc(void* block, size_t size) { return gOriginal.realloc(block, size); }

void Free(void* block) {
    if (!block) return;
    const size_t size = malloc_usable_size(block);
    if (size < kLargeBlock || size > kKeptBytes) {
        gOriginal.free(block);
        return;
    }
    void* dropped[kKeptBlocks];
    int droppedCount = 0;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // The oldest go first when the list is full.
        while (gKeptCount > 0 && (gKeptCount == kKeptBlocks || gKeptTotal + size > kKeptBytes)) {
            dropped[droppedCount++] = gKept[0].block;
            gKeptTotal -= gKept[0].size;
            for (int i = 1; i < gKeptCount; ++i) gKept[i - 1] = gKept[i];
            --gKeptCount;
        }
        gKept[gKeptCount++] = {block, size};
        gKeptTotal += size;
    }
    for (int i = 0; i < droppedCount; ++i) gOriginal.free(dropped[i]);
}

}  // namespace

namespace plat {

// Every block handed out is the original allocator's own, so blocks made
// before this and blocks freed after it mix safely.
void KeepLargeBlocksForReuse() {
    static std::once_flag once;
    std::call_once(once, [] {
        SDL_GetOriginalMemoryFunctions(&gOriginal.malloc, &gOriginal.calloc, &gOriginal.realloc, &gOriginal.free);
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free);
    });
}

}  // namespace plat
