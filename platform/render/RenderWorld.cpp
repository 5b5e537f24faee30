/*
 * Keeps the lists of live render components for one boot and groups the renderers into batches to
 * draw or count. Components enter and leave through detail::RenderRegistry, and the first one to
 * enter makes the World, which hooks RenderPhase into the engine. A walk goes from Gather, which
 * culls for a camera and fills a Grouping, to Arrange, which orders the batches, and then to the
 * draw callback; counting stops after Gather. The World's Grouping is shared between walks, and
 * `gathering` guards it against nested ones.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <cassert>
#include <tuple>

#include "platform/core/BootService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace {

using detail::ServiceSlot;

// A list of components it does not own, with removal that needs no search: the slot kept by the
// component holds its index here. items_ and slots_ run in parallel, so a change to one must be
// made to the other, and an entry that moves must have its slot's index updated.
template <class T>
class List {
public:
    explicit List(bool keepOrder) : keepOrder_(keepOrder) {}

    // Adding twice does nothing, since a registered slot already has its place.
    void Add(T* item, ServiceSlot& slot) {
        if (slot.registered()) return;
        slot.index = static_cast<int>(items_.size());
        items_.push_back(item);
        slots_.push_back(&slot);
    }
    void Remove(ServiceSlot& slot) {
        if (!slot.registered()) return;
        const auto i = static_cast<size_t>(slot.index);
        assert(i < items_.size() && slots_[i] == &slot);
        if (keepOrder_) {
            // A hole, closed up when the list is next read: effects come and go by the dozen a
            // frame, and closing each up at once would move the whole list every time.
            items_[i] = nullptr;
            slots_[i] = nullptr;
            ++holes_;
        } else {
            items_[i] = items_.back();
            slots_[i] = slots_.back();
            // When the removed entry is itself the last one, this writes to the very slot being
            // removed, so the index is set to -1 only after this branch.
            slots_[i]->index = static_cast<int>(i);
            items_.pop_back();
            slots_.pop_back();
        }
        slot.index = -1;
    }
    // The span holds until the next Add or Remove: adding may reallocate, and removing moves an
    // entry or leaves a null in it. Calling items() again may also shift entries under an older
    // span.
    std::span<T* const> items() const {
        if (holes_ > 0) CloseHoles();
        return items_;
    }

private:
    // Slides the kept entries down in order and renumbers their slots: A, null, C, null, E becomes
    // A, C, E, with C now at 1 and E at 2. It is const because reading triggers it, hence the
    // mutable members.
    void CloseHoles() const {
        size_t kept = 0;
        for (size_t k = 0; k < items_.size(); ++k) {
            if (items_[k] == nullptr) continue;
            items_[kept] = items_[k];
            slots_[kept] = slots_[k];
            slots_[kept]->index = static_cast<int>(kept);
            ++kept;
        }
        items_.resize(kept);
        slots_.resize(kept);
        holes_ = 0;
    }

    // Read through items(), which closes the holes Remove leaves in an ordered list.
    mutable std::vector<T*> items_;
    mutable std::vector<ServiceSlot*> slots_;  // the registered components' own slots, kept current
    mutable size_t holes_ = 0;
    bool keepOrder_;
};

// A frame's draws, grouped by batch without sorting them: a small hash table maps each
// (material, mesh, sub-mesh) to its batch, and only the handful of batches is sorted.
class Grouping {
public:
    // The ids form the key for matching and sorting; the pointers are what the draw callback
    // receives. `offset` and `count` mark the batch's stretch of instances_ once Arrange has run.
    struct Batch {
        int queue;
        uint64_t material;
        uint64_t mesh;
        int subMesh;
        const Mesh* meshPtr;
        const Material* materialPtr;
        int count;
        int offset;
    };

    // Empties the contents but keeps the storage, including the hash table's length, for the next
    // frame. last_ must go back to -1, or BatchOf would look into the emptied batches_.
    void Clear() {
        draws_.clear();
        batches_.clear();
        std::fill(slots_.begin(), slots_.end(), -1);
        last_ = -1;
    }
    void Add(const Renderer* r, const Mesh* mesh, int subMesh, const Material* m) {
        const int b = BatchOf(mesh, subMesh, m);
        ++batches_[static_cast<size_t>(b)].count;
        draws_.push_back({b, r});
    }
    int drawCount() const { return static_cast<int>(draws_.size()); }
    int batchCount() const { return static_cast<int>(batches_.size()); }

    // Orders the batches (render queue, material, mesh, sub-mesh) and lays the instances out by
    // batch, each batch's in the order they were added.
    void Arrange() {
        // Indices are sorted rather than the batches themselves, because each Draw refers to its
        // batch by position in batches_.
        order_.resize(batches_.size());
        for (size_t i = 0; i < order_.size(); ++i)
            order_[i] = static_cast<int>(i);
        std::sort(order_.begin(), order_.end(), [this](int x, int y) {
            const Batch& a = batches_[static_cast<size_t>(x)];
            const Batch& b = batches_[static_cast<size_t>(y)];
            return std::tie(a.queue, a.material, a.mesh, a.subMesh) <
                   std::tie(b.queue, b.material, b.mesh, b.subMesh);
        });
        // Batches of 3, 1 and 2 draws start at offsets 0, 3 and 4. The pass over draws_ then drops
        // each renderer into its batch's next free place, which brings every count back to its
        // full value.
        int offset = 0;
        for (int index : order_) {
            Batch& batch = batches_[static_cast<size_t>(index)];
            batch.offset = offset;
            offset += batch.count;
            batch.count = 0;  // refilled below as the cursor
        }
        instances_.resize(draws_.size());
        for (const Draw& d : draws_) {
            Batch& batch = batches_[static_cast<size_t>(d.batch)];
            instances_[static_cast<size_t>(batch.offset + batch.count++)] = d.renderer;
        }
    }
    // After Arrange: the batches in order.
    template <class F>
    void ForEach(F&& visit) const {
        // The spans point into instances_, so they last until this Grouping is arranged again or
        // destroyed.
        for (int index : order_) {
            const Batch& b = batches_[static_cast<size_t>(index)];
            visit(b, std::span<const Renderer* const>(instances_.data() + b.offset,
                                                      static_cast<size_t>(b.count)));
        }
    }

private:
    struct Draw {
        int batch;
        const Renderer* renderer;
    };

    // The final shift folds high bits into the low ones, since the table's mask keeps just the low
    // bits.
    static size_t Hash(uint64_t material, uint64_t mesh, int subMesh) {
        uint64_t h = material * uint64_t{0x9E3779B97F4A7C15};
        h ^= (mesh + uint64_t{0x632BE59BD9B4E019}) * uint64_t{0xC2B2AE3D27D4EB4F};
        h ^= static_cast<uint64_t>(static_cast<uint32_t>(subMesh)) * uint64_t{0x165667B19E3779F9};
        return static_cast<size_t>(h ^ (h >> 29));
    }
    bool Matches(int b, uint64_t material, uint64_t mesh, int subMesh) const {
        const Batch& k = batches_[static_cast<size_t>(b)];
        return k.material == material && k.mesh == mesh && k.subMesh == subMesh;
    }
    int BatchOf(const Mesh* mesh, int subMesh, const Material* m) {
        // Neighbours in the list mostly share a batch (a crowd is enabled together).
        if (last_ >= 0 && Matches(last_, m->id(), mesh->id(), subMesh)) return last_;
        // Keeps the table at most half full: 64 slots take 32 batches, and the 33rd doubles them.
        // This also makes the table on first use, and the free slots it guarantees are what end
        // the probing below.
        if ((batches_.size() + 1) * 2 > slots_.size()) Grow();
        const size_t mask = slots_.size() - 1;
        for (size_t i = Hash(m->id(), mesh->id(), subMesh) & mask;; i = (i + 1) & mask) {
            if (slots_[i] < 0) {
                slots_[i] = static_cast<int>(batches_.size());
                batches_.push_back({m->renderQueue(), m->id(), mesh->id(), subMesh, mesh, m, 0, 0});
                return last_ = slots_[i];
            }
            if (Matches(slots_[i], m->id(), mesh->id(), subMesh)) return last_ = slots_[i];
        }
    }
    // Reinserts the batches without comparing keys, as they are already distinct. Their positions
    // in batches_ stay the same, so draws_ and last_ remain valid.
    void Grow() {
        slots_.assign(std::max<size_t>(64, slots_.size() * 2), -1);
        const size_t mask = slots_.size() - 1;
        for (size_t b = 0; b < batches_.size(); ++b) {
            size_t i = Hash(batches_[b].material, batches_[b].mesh, batches_[b].subMesh) & mask;
            while (slots_[i] >= 0)
                i = (i + 1) & mask;
            slots_[i] = static_cast<int>(b);
        }
    }

    std::vector<Draw> draws_;
    std::vector<Batch> batches_;
    std::vector<int> slots_;  // open addressing into batches_; a power of two long
    std::vector<int> order_;
    std::vector<const Renderer*> instances_;
    int last_ = -1;
};

void RenderPhase();

struct World {
    // Making the World is what puts RenderPhase into the engine's Render phase, so a boot that
    // never makes one does not count frames.
    World() { Engine::AddSystem(Engine::Phase::Render, RenderPhase); }

    List<Renderer> renderers{false};  // thousands come and go: O(1) removal
    List<Camera> cameras{true};
    List<TextMesh> texts{true};
    List<Light> lights{true};
    List<VirtualCamera> virtualCameras{true};
    List<CameraBrain> brains{true};
    List<ParticleSystem> particles{true};
    RenderStats last;
    // Reused from frame to frame so that counting a frame allocates nothing once warm.
    Grouping grouping;
    // True while ForEachBatch is calling back from `grouping`; a walk or count started meanwhile
    // uses a local Grouping instead.
    bool gathering = false;
};

using Service = BootService<World>;

// The draws of one camera (null: everything) into `out`. Answers how many draws the camera
// culled.
int Gather(const World& w, const Camera* camera, Grouping& out) {
    out.Clear();
    int culled = 0;
    const Frustum view = camera != nullptr ? camera->frustum() : Frustum{};
    for (const Renderer* r : w.renderers.items()) {
        const Mesh* mesh = r->drawnMesh();
        if (mesh == nullptr) continue;
        const auto& materials = r->sharedMaterials();
        if (camera != nullptr) {
            const bool seen =
                camera->SeesLayer(r->gameObject()->layer()) && view.Intersects(r->bounds());
            if (!seen) {
                // Culled draws are counted by material, to match the one draw per material below:
                // a hidden renderer with three materials adds 3.
                for (const auto& m : materials)
                    culled += m != nullptr ? 1 : 0;
                continue;
            }
        }
        for (size_t i = 0; i < materials.size(); ++i) {
            const Material* m = materials[i].get();
            if (m == nullptr) continue;
            // Materials beyond the sub-meshes draw the last sub-mesh again: three materials on two
            // sub-meshes give 0, 1, 1.
            const int sub = std::min(static_cast<int>(i), mesh->subMeshCount() - 1);
            if (mesh->GetTriangles(sub).empty()) continue;
            out.Add(r, mesh, sub, m);
        }
    }
    return culled;
}

// Needs no Arrange, because the numbers of draws and batches are known as soon as Gather is done.
RenderStats CountOne(World& w, const Camera* camera) {
    RenderStats s;
    // Counting from inside a draw callback must not disturb the walk in progress.
    Grouping local;
    Grouping& grouping = w.gathering ? local : w.grouping;
    s.culled = Gather(w, camera, grouping);
    s.instances = grouping.drawCount();
    s.batches = grouping.batchCount();
    return s;
}

void CountScene(const World& w, RenderStats& s) {
    s.renderers = static_cast<int>(w.renderers.items().size());
    s.texts = static_cast<int>(w.texts.items().size());
    for (const ParticleSystem* p : w.particles.items()) {
        // A system with no live particles is left out of the count.
        s.particleSystems += p->particleCount() > 0 ? 1 : 0;
        s.particles += p->particleCount();
    }
}

// The camera rig is updated before counting, because CountFrame culls with the cameras as they
// stand at that moment.
void RenderPhase() {
    detail::UpdateCameraRig();
    if (World* w = Service::Current()) w->last = RenderWorld::CountFrame();
}

// Takes a pointer to the World's member, so one body serves all the lists. Between boots it
// answers an empty span, and it does not make a World just to read.
template <class T>
std::span<T* const> ItemsOf(List<T> World::*list) {
    const World* w = Service::Current();
    return w != nullptr ? (w->*list).items() : std::span<T* const>();
}

}  // namespace

std::span<Renderer* const> RenderWorld::renderers() {
    return ItemsOf(&World::renderers);
}
std::span<Camera* const> RenderWorld::cameras() {
    return ItemsOf(&World::cameras);
}
std::span<TextMesh* const> RenderWorld::texts() {
    return ItemsOf(&World::texts);
}
std::span<Light* const> RenderWorld::lights() {
    return ItemsOf(&World::lights);
}
std::span<VirtualCamera* const> RenderWorld::virtualCameras() {
    return ItemsOf(&World::virtualCameras);
}
std::span<CameraBrain* const> RenderWorld::brains() {
    return ItemsOf(&World::brains);
}
std::span<ParticleSystem* const> RenderWorld::particleSystems() {
    return ItemsOf(&World::particles);
}

// Sorts a copy, leaving the registered order alone. Cameras of equal depth stay in the order they
// were registered, which the ordered list and the stable sort together ensure.
std::vector<Camera*> RenderWorld::CamerasByDepth() {
    const auto all = cameras();
    std::vector<Camera*> out(all.begin(), all.end());
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return out;
}

// Gathers and arranges the whole walk before the first callback. The instances handed to `draw`
// point into the Grouping, so a callback that needs them later must copy them.
void RenderWorld::ForEachBatch(const Camera* camera,
                               const std::function<void(const RenderBatch&)>& draw) {
    World* w = Service::Current();
    if (w == nullptr) return;
    // The draw callback may ask for another walk; that one gets buffers of its own.
    Grouping local;
    const bool reuse = !w->gathering;
    Grouping& grouping = reuse ? w->grouping : local;
    Gather(*w, camera, grouping);
    grouping.Arrange();
    // Set only once the shared buffers are filled, and from here until the last callback they must
    // not be refilled.
    w->gathering = true;
    grouping.ForEach([&](const Grouping::Batch& b, std::span<const Renderer* const> instances) {
        RenderBatch batch;
        batch.mesh = b.meshPtr;
        batch.subMesh = b.subMesh;
        batch.material = b.materialPtr;
        batch.instances = instances;
        draw(batch);
    });
    // Only the walk that took the shared Grouping clears the flag. If a nested walk did, the next
    // one inside the same callback would overwrite the batches still being visited.
    if (reuse) w->gathering = false;
}

RenderStats RenderWorld::Count(const Camera* camera) {
    World* w = Service::Current();
    if (w == nullptr) return {};
    RenderStats s = CountOne(*w, camera);
    s.cameras = camera != nullptr ? 1 : 0;
    CountScene(*w, s);
    return s;
}

// Adds up the cameras' own counts, so a renderer seen by two cameras adds its draws twice. Scene
// totals are added once at the end, and with no camera the batches and instances are 0.
RenderStats RenderWorld::CountFrame() {
    World* w = Service::Current();
    if (w == nullptr) return {};
    RenderStats total;
    for (const Camera* camera : CamerasByDepth()) {
        const RenderStats s = CountOne(*w, camera);
        ++total.cameras;
        total.batches += s.batches;
        total.instances += s.instances;
        total.culled += s.culled;
    }
    CountScene(*w, total);
    return total;
}

// The figures stored by the latest RenderPhase, not a fresh count; all defaults when there is no
// World.
const RenderStats& RenderWorld::lastFrame() {
    static const RenderStats kNothing;
    const World* w = Service::Current();
    return w != nullptr ? w->last : kNothing;
}

namespace detail {

// Registering uses Get, which makes the World if the boot has none yet. The other Add overloads do
// the same, each for its own list.
void RenderRegistry::Add(Renderer* r, ServiceSlot& slot) {
    if (World* w = Service::Get()) w->renderers.Add(r, slot);
}
// Removal uses Current, so a component that goes away when there is no World does not bring one
// into being. The unnamed pointer only picks the overload; the slot alone finds the entry.
void RenderRegistry::Remove(Renderer*, ServiceSlot& slot) {
    if (World* w = Service::Current()) w->renderers.Remove(slot);
}
void RenderRegistry::Add(Camera* c, ServiceSlot& slot) {
    if (World* w = Service::Get()) w->cameras.Add(c, slot);
}
void RenderRegistry::Remove(Camera*, ServiceSlot& slot) {
    if (World* w = Service::Current()) w->cameras.Remove(slot);
}
void RenderRegistry::Add(TextMesh* t, ServiceSlot& slot) {
    if (World* w = Service::Get()) w->texts.Add(t, slot);
}
void RenderRegistry::Remove(TextMesh*, ServiceSlot& slot) {
    if (World* w = Service::Current()) w->texts.Remove(slot);
}
void RenderRegistry::Add(Light* l, ServiceSlot& slot) {
    if (World* w = Service::Get()) w->lights.Add(l, slot);
}
void RenderRegistry::Remove(Light*, ServiceSlot& slot) {
    if (World* w = Service::Current()) w->lights.Remove(slot);
}
void RenderRegistry::Add(VirtualCamera* v, ServiceSlot& slot) {
    if (World* w = Service::Get()) w->virtualCameras.Add(v, slot);
}
void RenderRegistry::Remove(VirtualCamera*, ServiceSlot& slot) {
    if (World* w = Service::Current()) w->virtualCameras.Remove(slot);
}
void RenderRegistry::Add(CameraBrain* b, ServiceSlot& slot) {
    if (World* w = Service::Get()) w->brains.Add(b, slot);
}
void RenderRegistry::Remove(CameraBrain*, ServiceSlot& slot) {
    if (World* w = Service::Current()) w->brains.Remove(slot);
}
void RenderRegistry::Add(ParticleSystem* p, ServiceSlot& slot) {
    if (World* w = Service::Get()) w->particles.Add(p, slot);
}
void RenderRegistry::Remove(ParticleSystem*, ServiceSlot& slot) {
    if (World* w = Service::Current()) w->particles.Remove(slot);
}
// Makes the World for the sake of its constructor, so that RenderPhase runs even when no component
// has registered.
void RenderRegistry::EnsureRunning() {
    Service::Get();
}

}  // namespace detail
