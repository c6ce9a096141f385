// One handle counter for every kind of resource.  Numbers are never reused,
// so releasing a stale number can never free a newer resource.
#include <unordered_map>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/seams.h"

namespace plat {
namespace {

int gNextHandle = 1;
std::unordered_map<int, HandleKind> gKinds;

}  // namespace

int NewHandle(HandleKind kind) {
    int handle = gNextHandle++;
    gKinds[handle] = kind;
    return handle;
}

HandleKind KindOf(int handle) {
    auto it = gKinds.find(handle);
    return it == gKinds.end() ? HandleKind::None : it->second;
}

void ForgetHandle(int handle) { gKinds.erase(handle); }

size_t LiveHandleCount() { return gKinds.size(); }

}  // namespace plat

int CountLiveHandles() { return static_cast<int>(plat::LiveHandleCount()); }

void ReleaseHandle(int handle) {
    switch (plat::KindOf(handle)) {
        case plat::HandleKind::Image: plat::ReleaseImage(handle); break;
        case plat::HandleKind::PixelImage: plat::ReleasePixel(handle); break;
        case plat::HandleKind::Font: plat::ReleaseFont(handle); break;
        case plat::HandleKind::Sound: plat::ReleaseSound(handle); break;
        case plat::HandleKind::File: plat::ReleaseFile(handle); break;
        case plat::HandleKind::None: break;
    }
}
