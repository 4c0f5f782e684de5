/*
 * Routes the map preload's requests to the game's managers: flat and cube textures go to the
 * texture manager's preload and forget calls, chosen by the resource's kind, and sounds go to the
 * sound manager. Eviction reaches the device only when one exists. A resource of any other kind is
 * passed over.
 */
#include "Game/Texture/TexturePreload.h"

#include "Game/Game.h"
#include "Game/Startup/GfxLink.h"
#include "Game/Texture/TexMgr.h"
#include "Platform/Gfx/Device.h"

void TexturePreload::LoadTexture(const MapResource& resource) {
    if (resource.kind_ == MapResource::kSimple) {
        // `background_` makes this a frame load, which keeps a 1024-texel-square picture as its
        // top rows alone.
        GetTexMgr().PreloadSimple(resource.name_, resource.background_);
    } else if (resource.kind_ == MapResource::kPano) {
        GetTexMgr().PreloadPano(resource.name_);
    }
}

void TexturePreload::ReleaseTexture(const MapResource& resource) {
    if (resource.kind_ == MapResource::kSimple) {
        GetTexMgr().ForgetSimple(resource.name_);
    } else if (resource.kind_ == MapResource::kPano) {
        GetTexMgr().ForgetPano(resource.name_);
    }
}

void TexturePreload::EvictManagedResources() {
    // The result is not tested: eviction is a hint.
    if (GfxLink::HasDevice()) {
        GfxLink::Device().EvictManagedResources();
    }
}

void TexturePreload::LoadSound(const SoundDef& sound) {
    game().sound_.Load(sound, false);
}

TexturePreload& GameTexturePreload() {
    static TexturePreload preload;
    return preload;
}
