/*
 * Owns the running tweens and steps them once per engine frame. Launch binds a core to its target
 * and hands it to Add, which gives it an id, indexes it and parks it in pending_. Update moves
 * pending_ into roots_, advances the live ones, then sweeps out the dead. Handles carry just the
 * id, which Find turns back into a core through index_.
 */
#include "platform/tween/internal/TweenRunner.h"

#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/tween/internal/TweenSequenceCore.h"

namespace detail {

namespace {

// Incremented before use, so the first id is 1 and 0 can mean no tween. Being outside the class,
// the count does not restart with a new runner.
uint64_t lastId = 0;

}  // namespace

TweenRunner* TweenRunner::Existing() {
    return BootService<TweenRunner>::Current();
}

TweenRunner* TweenRunner::Get() {
    if (TweenRunner* runner = BootService<TweenRunner>::Get()) return runner;
    Debug::LogWarning("Tweens need a running engine; no tween was made");
    return nullptr;
}

TweenRunner::TweenRunner() {
    BootService<TweenRunner>::AddSystem(Engine::Phase::AfterUpdate, &TweenRunner::Update);
}

TweenRunner::~TweenRunner() = default;

// A killed tween stays in index_ until the sweep in Update, so it is filtered here and counts as
// gone at once.
TweenCore* TweenRunner::Find(uint64_t id) {
    TweenRunner* runner = Existing();
    if (runner == nullptr || id == 0) return nullptr;
    const auto it = runner->index_.find(id);
    if (it == runner->index_.end() || it->second->killed()) return nullptr;
    return it->second;
}

Ease TweenRunner::defaultEase() {
    const TweenRunner* runner = Existing();
    return runner != nullptr ? runner->defaultEase_ : Ease::OutQuad;
}

void TweenRunner::SetDefaultEase(Ease ease) {
    if (TweenRunner* runner = Get())
        runner->defaultEase_ = ease == Ease::Unset ? Ease::OutQuad : ease;
}

Tween TweenRunner::Launch(std::unique_ptr<TweenCore> core, TweenTarget target) {
    TweenRunner* runner = Get();
    if (runner == nullptr) return {};
    // An engine object wins over a shared target. With neither, the core stays unbound.
    if (target.object != nullptr) {
        core->BindTarget(target.object);
    } else if (!target.shared.expired()) {
        core->BindSharedTarget(std::move(target.shared));
    }
    return runner->Add(std::move(core));
}

Tween TweenRunner::Add(std::unique_ptr<TweenCore> core) {
    const uint64_t id = ++lastId;
    core->AssignId(id);
    // The raw pointer stays valid while ownership moves between lists or into a sequence, as the
    // tween itself does not move.
    index_[id] = core.get();
    pending_.push_back(std::move(core));
    return Tween(id);
}

std::unique_ptr<TweenCore> TweenRunner::TakeForSequence(const TweenCore* core) {
    // Mostly the tween was made a moment ago, so it sits at the end of the pending list. The
    // emptied slot is skipped by the update and squeezed out after it.
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if (it->get() == core) return std::move(*it);
    }
    for (auto& root : roots_) {
        if (root.get() == core) return std::move(root);
    }
    // Neither list owns it, for instance because it is already inside a sequence.
    return nullptr;
}

void TweenRunner::ForEachRoot(const std::function<void(TweenCore*)>& visit) const {
    for (const auto& root : roots_) {
        if (root != nullptr && !root->killed()) visit(root.get());
    }
    for (const auto& root : pending_) {
        if (root != nullptr && !root->killed()) visit(root.get());
    }
}

int TweenRunner::KillWhere(const std::function<bool(const TweenCore&)>& pick, bool complete) {
    // Picked first: completing one may run callbacks that make or kill others.
    std::vector<TweenCore*> picked;
    ForEachRoot([&](TweenCore* core) {
        if (pick(*core)) picked.push_back(core);
    });
    int killed = 0;
    for (TweenCore* core : picked) {
        // An earlier pick's callbacks may have killed this one; it is then not counted.
        if (core->killed()) continue;
        if (complete) core->CompleteNow();
        core->Kill(true);
        ++killed;
    }
    return killed;
}

void TweenRunner::Update() {
    for (auto& core : pending_) {
        if (core != nullptr) roots_.push_back(std::move(core));
    }
    pending_.clear();
    const double scaled = static_cast<double>(Time::deltaTime());
    const double real = static_cast<double>(Time::unscaledDeltaTime());
    // Tweens made from here on wait in pending_, so roots_ keeps its size during the walk.
    for (size_t i = 0; i < roots_.size(); ++i) {
        TweenCore* core = roots_[i].get();
        if (core == nullptr || core->killed()) continue;
        if (!core->TargetAlive()) {
            core->Kill(false);
            continue;
        }
        core->Advance(core->independent() ? real : scaled);
    }
    // Sweeping waits until the walk is over, so callbacks can kill tweens without shifting roots_.
    // Forget has to run before the pointer is released, since it reads the id and the children.
    std::erase_if(roots_, [this](std::unique_ptr<TweenCore>& core) {
        if (core == nullptr) return true;
        if (!core->killed()) return false;
        Forget(core.get());
        return true;
    });
}

void TweenRunner::Forget(TweenCore* core) {
    index_.erase(core->id());
    if (auto* sequence = dynamic_cast<SequenceCore*>(core)) {
        sequence->ForEachChild([this](TweenCore* child) { Forget(child); });
    }
}

}  // namespace detail
