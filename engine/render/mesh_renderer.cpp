/*
 * Makes the renderer's own material on first request and keeps it for later calls.
 */
#include "engine/render/mesh_renderer.h"

namespace engine {

const MaterialRef& MeshRenderer::material() {
    if (!instance_)
        instance_ =
            sharedMaterial ? sharedMaterial->CopyForInstance() : std::make_shared<Material>("Default (Instance)");
    return instance_;
}

}  // namespace engine
