// SDL's allocations, with a few freed large blocks kept for the next one.
//
// The software renderer makes and frees scratch surfaces of up to several
// screens while it draws: a turned or mirrored picture, a stretched copy
// cut by the target's edge.  Allocators that map every large block afresh
// (the sanitizers' do, and glibc's below its adaptive threshold) then pay
// for fresh pages and their faults on every such draw.  Keeping the last
// few freed blocks and handing them out again makes those draws cost what
// their pixels cost.
//
// Under AddressSanitizer a kept block is poisoned, and a handed-out one is
// unpoisoned only as far as it was asked for, so that a use after free or a
// write past the end still reports as it would without the keeping (as a
// use after poison); a block freed while it is kept is a double free and
// goes to the allocator to report, and one resized is read, so that the
// use after free reports.
#include <SDL.h>
#include <malloc.h>
#include <sanitizer/asan_interface.h>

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

// Takes entry i out of the kept list; the caller holds the lock.
void Unkeep(int i) {
    gKeptTotal -= gKept[i].size;
    for (int k = i + 1; k < gKeptCount; ++k) gKept[k - 1] = gKept[k];
    --gKeptCount;
}

// Where `block` is in the kept list, or -1; the caller holds the lock.
int KeptIndex(const void* block) {
    for (int i = 0; i < gKeptCount; ++i)
        if (gKept[i].block == block) return i;
    return -1;
}

// The smallest kept block that holds `size` bytes without wasting more than
// as much again, taken out of the list; nullptr when none fits.  Its first
// `size` bytes are in bounds again, the rest stays poisoned.
void* TakeKept(size_t size) {
    std::lock_guard<std::mutex> lock(gMutex);
    int best = -1;
    for (int i = 0; i < gKeptCount; ++i) {
        const size_t s = gKept[i].size;
        if (s >= size && s / 2 <= size && (best < 0 || s < gKept[best].size)) best = i;
    }
    if (best < 0) return nullptr;
    void* block = gKept[best].block;
    Unkeep(best);
    ASAN_UNPOISON_MEMORY_REGION(block, size);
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

// A kept block is freed memory: realloc of one takes it out of the list,
// and reading it lets the sanitizer report the use after free.  Any other
// block is whole again to the allocator, which may resize it in place, so
// its poisoned tail is let go first.
void* Realloc(void* block, size_t size) {
    if (block && malloc_usable_size(block) >= kLargeBlock) {
        bool wasKept = false;
        {
            std::lock_guard<std::mutex> lock(gMutex);
            const int kept = KeptIndex(block);
            if (kept >= 0) {
                Unkeep(kept);
                wasKept = true;
            }
        }
        if (wasKept) (void)*static_cast<volatile const char*>(block);
        ASAN_UNPOISON_MEMORY_REGION(block, malloc_usable_size(block));
    }
    return gOriginal.realloc(block, size);
}

void Free(void* block) {
    if (!block) return;
    const size_t size = malloc_usable_size(block);
    if (size < kLargeBlock || size > kKeptBytes) {
        gOriginal.free(block);
        return;
    }
    void* dropped[kKeptBlocks];
    int droppedCount = 0;
    bool twice = false;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        const int kept = KeptIndex(block);
        if (kept >= 0) {
            Unkeep(kept);
            twice = true;
        } else {
            // The oldest go first when the list is full.
            while (gKeptCount > 0 && (gKeptCount == kKeptBlocks || gKeptTotal + size > kKeptBytes)) {
                dropped[droppedCount++] = gKept[0].block;
                Unkeep(0);
            }
            gKept[gKeptCount++] = {block, size};
            gKeptTotal += size;
            ASAN_POISON_MEMORY_REGION(block, size);
        }
    }
    for (int i = 0; i < droppedCount; ++i) gOriginal.free(dropped[i]);
    if (twice) {
        // The block was freed while kept: the first free, put off, is made
        // now, and the second goes to the allocator as the double free it is.
        gOriginal.free(block);
        gOriginal.free(block);
    }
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
