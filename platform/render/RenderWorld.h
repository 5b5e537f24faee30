#pragma once
// Everything a frame would draw, kept ready for a backend to walk.
//
// Guarantees: while a renderer, camera, text, light or virtual camera is active and enabled it is
// in exactly one list here, and the moment it stops being so it is out (components register in
// OnEnable and leave in OnDisable; a copy made by Instantiate starts unregistered). The lists live
// for one engine boot and are rebuilt lazily after the next Boot.
//
// How it works: each list is a plain vector of pointers with the position stored in the
// component, so adding and removing cost O(1) (renderers swap out of the middle; the short lists
// keep their order, which Camera::main and the virtual camera rules read). A frame's draw list is
// built on demand: every (renderer, material slot) a camera sees joins the batch of its
// (material, mesh, sub-mesh), found through a small hash table, in buffers reused from frame to
// frame; only the few batches are sorted, so the walk stays linear in the renderers. Each batch
// is one instanced call for the window backend. In the render phase of every frame the camera rig
// moves the cameras first, then the frame is counted (lastFrame()) so that headless tests and
// traces see what would have been drawn.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class Camera;
class CameraBrain;
class Component;
class Light;
class Material;
class Mesh;
class ParticleSystem;
class Renderer;
class TextMesh;
class VirtualCamera;

namespace detail {

// A component's place in one of the render lists. Copies start unregistered: a clone made by
// Instantiate registers itself when it is enabled.
struct ServiceSlot {
    ServiceSlot() = default;
    ServiceSlot(const ServiceSlot&) {}
    ServiceSlot& operator=(const ServiceSlot&) { return *this; }
    bool registered() const { return index >= 0; }
    int index = -1;
};

// Runtime state that belongs to one component instance; a copy starts from the default.
template <class T>
struct PerInstance {
    PerInstance() = default;
    PerInstance(const PerInstance&) {}
    PerInstance& operator=(const PerInstance&) { return *this; }
    T value{};
};

// The identity of an asset (a mesh, a material): batches group by it. A copy is a new asset with
// its own identity; assigning contents keeps the identity.
class AssetId {
public:
    AssetId() : value_(Next()) {}
    AssetId(const AssetId&) : value_(Next()) {}
    AssetId& operator=(const AssetId&) { return *this; }
    uint64_t value() const { return value_; }
    // A process-wide increasing stamp; also dates asset changes so a backend knows what to upload.
    static uint64_t Next() { return ++counter_; }

private:
    uint64_t value_;
    static inline uint64_t counter_ = 0;
};

}  // namespace detail

// One draw: every instance shares the mesh, the sub-mesh and the material; each instance brings
// its own transform and property block.
struct RenderBatch {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    std::span<const Renderer* const> instances;
};

// What a frame would draw. Draw counts add up over the cameras that drew.
struct RenderStats {
    int cameras = 0;          // cameras that drew
    int renderers = 0;        // active, enabled renderers
    int batches = 0;          // distinct (mesh, sub-mesh, material) draws
    int instances = 0;        // renderer draws (one per renderer and material slot)
    int culled = 0;           // renderer draws a camera skipped by layer or view
    int texts = 0;            // active, enabled world-space texts
    int particleSystems = 0;  // systems with live particles
    int particles = 0;
    friend bool operator==(const RenderStats&, const RenderStats&) = default;
};

class RenderWorld {
public:
    // The active and enabled components of each kind. Renderers are in no particular order; the
    // other lists are in the order the components were enabled.
    static std::span<Renderer* const> renderers();
    static std::span<Camera* const> cameras();
    static std::span<TextMesh* const> texts();
    static std::span<Light* const> lights();
    static std::span<VirtualCamera* const> virtualCameras();
    static std::span<CameraBrain* const> brains();
    static std::span<ParticleSystem* const> particleSystems();

    // Enabled cameras in drawing order: lower depth first, then the order they were enabled.
    static std::vector<Camera*> CamerasByDepth();

    // Calls `draw` for every batch of what `camera` sees (its culling mask and view), or of
    // everything when `camera` is null. Batches come by material, then mesh; instances in a
    // stable order. Renderers without a mesh with triangles or without a material draw nothing.
    static void ForEachBatch(const Camera* camera,
                             const std::function<void(const RenderBatch&)>& draw);
    // What ForEachBatch would draw for one camera (null: everything, nothing culled).
    static RenderStats Count(const Camera* camera);
    // What a frame would draw now: every enabled camera by depth.
    static RenderStats CountFrame();
    // CountFrame() as taken in the render phase of the last frame.
    static const RenderStats& lastFrame();
};

namespace detail {

// Registration, for the components themselves.
class RenderRegistry {
public:
    static void Add(Renderer* r, ServiceSlot& slot);
    static void Remove(Renderer* r, ServiceSlot& slot);
    static void Add(Camera* c, ServiceSlot& slot);
    static void Remove(Camera* c, ServiceSlot& slot);
    static void Add(TextMesh* t, ServiceSlot& slot);
    static void Remove(TextMesh* t, ServiceSlot& slot);
    static void Add(Light* l, ServiceSlot& slot);
    static void Remove(Light* l, ServiceSlot& slot);
    static void Add(VirtualCamera* v, ServiceSlot& slot);
    static void Remove(VirtualCamera* v, ServiceSlot& slot);
    static void Add(CameraBrain* b, ServiceSlot& slot);
    static void Remove(CameraBrain* b, ServiceSlot& slot);
    static void Add(ParticleSystem* p, ServiceSlot& slot);
    static void Remove(ParticleSystem* p, ServiceSlot& slot);
    // Makes sure the render phase runs this boot (the camera rig and the frame count).
    static void EnsureRunning();
};

}  // namespace detail
