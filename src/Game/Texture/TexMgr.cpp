/*
 * Caches flat and cube textures by path and loads each through a Creator; the default one decodes
 * with the device published through GfxLink. Load serves both caches: one thread reads and decodes
 * a path while the others asking for it wait on loaded_. The preload calls also queue their
 * result, and UploadQueued pushes the queued textures to the device a few at a time. Forget drops
 * a path, the Touch calls bind a texture to stage 0 and clear the stage at once, and LoadList
 * fills the stripe table from XML. The caches, the queue and the stripes are all guarded by
 * mutex_.
 */
#include "Game/Texture/TexMgr.h"

#include "Core/Check.h"
#include "Core/Exception.h"
#include "Core/Log.h"
#include "FileSystem/Locator.h"
#include "Game/Definition/XmlNumber.h"
#include "Game/Game.h"
#include "Game/Startup/GfxLink.h"
#include "Game/Texture/MissingPicture.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Memory/Memory.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

TexMgr::Creator DeviceCreator() {
    return {[](const void* data, std::size_t size, bool frame, std::shared_ptr<Gfx::Texture>& out) {
                // A frame picture passes kFrameWidth, kFrameWidth and kFrameHeight; any other
                // picture passes a default SampledRows.
                const Gfx::SampledRows sampled =
                    frame ? Gfx::SampledRows{TexMgr::kFrameWidth, TexMgr::kFrameWidth,
                                             TexMgr::kFrameHeight}
                          : Gfx::SampledRows{};
                return GfxLink::Device().CreateTextureFromFileInMemory(data, size, out, sampled);
            },
            [](const void* data, std::size_t size, std::shared_ptr<Gfx::CubeTexture>& out) {
                return GfxLink::Device().CreateCubeTextureFromFileInMemory(data, size, out);
            }};
}

// False for a background kept as the rows the frame shows.
bool Whole(const Gfx::BaseTexture& texture) {
    // A failed read of level 0 counts as whole, so only a texture known to be exactly frame-sized
    // is marked as not whole.
    Gfx::SurfaceDesc desc;
    return texture.GetLevelDesc(0, desc) != Gfx::kOk || desc.width != TexMgr::kFrameWidth ||
           desc.height != TexMgr::kFrameHeight;
}

void SetAndClearStage(const std::shared_ptr<Gfx::BaseTexture>& texture, const char* what) {
    // The stage is cleared right after binding, so nothing stays bound; a failure of either call
    // goes through CheckResult.
    Gfx::Device& device = GfxLink::Device();
    CheckResult(device.SetTexture(0, texture), ".\\Game\\Texture", what);
    CheckResult(device.SetTexture(0, nullptr), ".\\Game\\Texture",
                "dx().device()->SetTexture ( 0, 0 )");
}

} // namespace

// The default creator calls GfxLink::Device(), so a device must be published before the first
// load.
TexMgr::TexMgr() : TexMgr(DeviceCreator()) {}

TexMgr::TexMgr(Creator creator) : creator_(std::move(creator)) {}

// One thread loads a path while the others wait for its result. The file is read and decoded
// outside the lock, so a slow load holds up only the users of the same path.
template <typename T, typename Create>
std::shared_ptr<T> TexMgr::Load(Cache<T>& cache, const std::string& path, bool frame, bool queue,
                                const Create& create) {
    // The empty path answers null without touching the cache; MissingPicture relies on this to ask
    // for nothing.
    if (path.empty()) {
        return nullptr;
    }
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            // Looked up again on every pass, because the entry may have been forgotten while this
            // thread waited; operator[] then makes a fresh one.
            Entry<T>& entry = cache[path];
            // A frame request takes any cached texture, but another request takes it only when it
            // was kept whole; otherwise this thread loads it again.
            if (entry.texture && (frame || entry.whole)) {
                return entry.texture;
            }
            if (!entry.loading) {
                entry.loading = true;
                break;
            }
            loaded_.wait(lock);
        }
    }

    std::shared_ptr<T> texture;
    bool created = false;
    try {
        std::vector<std::uint8_t> data;
        if (Locator::Instance().ReadAll(path, data)) {
            // Success needs both a zero result and a non-null texture; a file that cannot be read
            // leaves created false.
            created = create(data.data(), data.size(), texture) == 0 && texture;
        }
    } catch (...) {
        // The mark is cleared and the waiters woken before rethrowing; otherwise they would wait
        // forever on a load that never finishes.
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto found = cache.find(path); found != cache.end()) {
            found->second.loading = false;
        }
        loaded_.notify_all();
        throw;
    }
    if (!created) {
        // A failure is cached as null with whole set, so the next request finds no texture and
        // tries the path again.
        texture.reset();
    }
    LogFormat(created ? "Loaded texture '%1%'" : "Failed to load texture '%1%'", path);

    std::lock_guard<std::mutex> lock(mutex_);
    // A path forgotten while it loaded stays forgotten; the caller still gets its texture.
    if (auto found = cache.find(path); found != cache.end()) {
        found->second.texture = texture;
        // Example: a frame load whose texture is frame-sized stores whole false, so a later Simple
        // of the same path reloads it as a whole picture.
        found->second.whole = !frame || !texture || Whole(*texture);
        found->second.loading = false;
        // Only preloads queue; the queue holds weak references, so a texture forgotten before its
        // turn is skipped.
        if (queue && texture) {
            uploads_.push_back(texture);
        }
    }
    // Waiters are woken even when the entry was forgotten: each re-looks the path and then loads
    // it itself.
    loaded_.notify_all();
    return texture;
}

std::shared_ptr<Gfx::Texture> TexMgr::LoadFlat(const std::string& path, bool frame, bool queue) {
    return Load(
        flat_, path, frame, queue,
        [this, frame](const void* data, std::size_t size, std::shared_ptr<Gfx::Texture>& out) {
            // frame is captured so that the flat creator knows whether to keep only the frame's
            // rows.
            return creator_.flat(data, size, frame, out);
        });
}

std::shared_ptr<Gfx::CubeTexture> TexMgr::LoadCube(const std::string& name, bool queue) {
    // Cube textures never take the frame path.
    return Load(cube_, name, false, queue, creator_.cube);
}

std::shared_ptr<Gfx::Texture> TexMgr::Simple(const std::string& path) {
    return LoadFlat(path, false, false);
}

std::shared_ptr<Gfx::CubeTexture> TexMgr::Pano(const std::string& name) {
    return LoadCube(name, false);
}

std::shared_ptr<Gfx::Texture> TexMgr::Background(const std::string& path) {
    return LoadFlat(path, true, false);
}

void TexMgr::PreloadSimple(const std::string& path, bool frame) {
    LoadFlat(path, frame, true);
}

void TexMgr::PreloadPano(const std::string& name) {
    LoadCube(name, true);
}

// A most of 0 uploads nothing and leaves drained false, so no pages are returned on that call.
void TexMgr::UploadQueued(unsigned most) {
    unsigned uploaded = 0;
    bool drained = false;
    while (uploaded < most && !drained) {
        std::shared_ptr<Gfx::BaseTexture> texture;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            drained = uploads_.empty();
            if (!drained) {
                texture = uploads_.front().lock();
                uploads_.pop_front();
            }
        }
        // One uploaded by its first use meanwhile takes no turn.
        if (texture && texture->UploadWaits()) {
            CheckResult(texture->PreLoad(), ".\\Game\\Texture", "texture->PreLoad()");
            ++uploaded;
            // Remembered across calls until a call sees the queue empty.
            pagesToReturn_ = true;
        }
    }
    // A burst of uploads is over: the pages of the pixels it freed go back to the system.
    if (drained && pagesToReturn_) {
        pagesToReturn_ = false;
        Memory::ReturnFreedPages();
    }
}

void TexMgr::TouchSimple(const std::string& path) {
    if (!path.empty()) {
        // An empty path is skipped instead of binding null to the stage.
        SetAndClearStage(Simple(path), "dx().device()->SetTexture ( 0, Simple ( tex ))");
    }
}

void TexMgr::TouchPano(const std::string& name) {
    if (!name.empty()) {
        SetAndClearStage(Pano(name), "dx().device()->SetTexture ( 0, Pano ( tex ))");
    }
}

void TexMgr::TouchBackground(const std::string& path) {
    if (!path.empty()) {
        SetAndClearStage(Background(path), "dx().device()->SetTexture ( 0, Simple ( tex ))");
    }
}

template <typename T>
void TexMgr::Forget(Cache<T>& cache, const std::string& path) {
    std::shared_ptr<T> released; // released after the lock
    std::lock_guard<std::mutex> lock(mutex_);
    // A path can be forgotten while it loads: the loader then finds no entry and stores nothing,
    // and its waiters create the entry anew and load the path again.
    if (auto found = cache.find(path); found != cache.end()) {
        released = std::move(found->second.texture);
        cache.erase(found);
    }
}

void TexMgr::ForgetSimple(const std::string& path) {
    Forget(flat_, path);
}

void TexMgr::ForgetPano(const std::string& name) {
    Forget(cube_, name);
}

// Each stripe element sets the named stripe's size and frame count; frames its fragments do not
// write keep what that stripe held before, or their defaults when the frame is new.
void TexMgr::LoadList(const XmlDom::Element& textures) {
    const XmlDom::Selection stripes = XmlDom::SelectNodes(textures, "stripe");
    for (int i = 0; i < stripes.Length(); ++i) {
        const XmlDom::Element node = XmlDom::Item(stripes, i);
        const std::string name = XmlDom::RequiredAttr(node, "name");
        // The stripe's src is the default src of its fragments.
        const std::string src = XmlDom::Attr(node, "src", "");
        // Each value is checked as soon as it is read, so an error names it (Where).
        const int length = XmlNumber::Int(node, "length", "1");
        // A length of 0 is allowed and gives a stripe with no frames.
        if (length < 0 || length > kMaxStripeLength) {
            throw exception("Configuration error: \n  Attribute 'length' out of range (0 to " +
                            std::to_string(kMaxStripeLength) + ") at stripe '" + name + "'");
        }
        const int width = XmlNumber::RequiredInt(node, "width");
        const int height = XmlNumber::RequiredInt(node, "height");

        // The fragments are read before the table is touched, so a faulty one leaves it as is.
        struct Run {
            int frame, length, x, y;
            std::string src;
        };
        std::vector<Run> runs;
        const XmlDom::Selection fragments = XmlDom::SelectNodes(node, "fragment");
        for (int j = 0; j < fragments.Length(); ++j) {
            const XmlDom::Element fragment = XmlDom::Item(fragments, j);
            runs.push_back(
                {XmlNumber::RequiredInt(fragment, "frame"), XmlNumber::Int(fragment, "length", "1"),
                 XmlNumber::RequiredInt(fragment, "x"), XmlNumber::RequiredInt(fragment, "y"),
                 XmlDom::Attr(fragment, "src", src)});
        }

        std::lock_guard<std::mutex> lock(mutex_);
        Stripe& stripe = stripes_[name];
        stripe.width = width;
        stripe.height = height;
        stripe.frames.resize(static_cast<std::size_t>(length));
        for (const Run& run : runs) {
            // Frames count from 1; only those inside the stripe are written.
            const std::int64_t first = std::max<std::int64_t>(0, 1 - std::int64_t(run.frame));
            const std::int64_t last =
                std::min<std::int64_t>(run.length, std::int64_t(length) + 1 - run.frame);
            if (first > 0 || last < run.length) {
                LogFormat("Stripe '%1%': frames of the fragment at frame %2% outside 1 to %3% "
                          "ignored",
                          name, run.frame, length);
            }
            for (std::int64_t k = first; k < last; ++k) {
                // The bounds above keep run.frame + k - 1 within 0 to length - 1.
                Frame& frame = stripe.frames[static_cast<std::size_t>(run.frame + k - 1)];
                frame.src = run.src;
                // Each later frame of a run lies one stripe width further right: with x 10 and
                // width 32, frame k of the run is at 10 + 32k.
                frame.x = static_cast<int>(run.x + k * width);
                frame.y = run.y;
            }
        }
    }
}

// Answers a copy, which the caller can use after the lock is released; an unknown name throws.
TexMgr::Stripe TexMgr::GetStripe(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = stripes_.find(name);
    if (found == stripes_.end()) {
        throw exception("No stripe '" + name + "'");
    }
    return found->second;
}

const TexMgr::Stripe* TexMgr::FindStripe(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = stripes_.find(name);
    // Null for an unknown name.
    return found == stripes_.end() ? nullptr : &found->second;
}

TexMgr& GetTexMgr() {
    // Each free function below goes through this, so the game object must exist when one is
    // called.
    return game().texMgr_;
}

std::shared_ptr<Gfx::Texture> Simple(const std::string& path) {
    return GetTexMgr().Simple(path);
}

std::shared_ptr<Gfx::CubeTexture> Pano(const std::string& name) {
    return GetTexMgr().Pano(name);
}

void TouchSimple(const std::string& path) {
    GetTexMgr().TouchSimple(path);
}

void TouchPano(const std::string& name) {
    GetTexMgr().TouchPano(name);
}

// While missing is set, the manager is asked for the empty path, which it answers with null
// without loading or logging.
std::shared_ptr<Gfx::Texture> SimpleOnce(const std::string& path, MissingPicture& missing) {
    // The manager logs each failed load itself.
    return missing.Get(
        path, [](const std::string& asked) { return GetTexMgr().Simple(asked); }, [] {});
}
